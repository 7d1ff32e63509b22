/*
 * Checks the crunched advertisement images against the pictures they are made from, and the screen
 * they give when shown. The plain tests crunch a source picture afresh and compare the bytes with
 * the array built into the program. The parameterised ones run for each row of Advertisements: the
 * fixture's constructor sets the language and shows the advertisement, so a test's body only reads
 * the emulated PC's screen. The language is global state, which the fixture's destructor puts
 * back.
 */
#include "shell/advert_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/english/english_texts.h"
#include "shell/information_screens.h"
#include "shell/product_settings.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/test_text.h"
#include "tools/advert/advert_picture.h"

namespace {

using test_support::AsStd;
using test_support::AttrsAt;
using test_support::GlyphsAt;
using test_support::TextAt;

// A language's advertisement: its picture's source, and the names its offers give.
struct Advertisement {
  // Becomes the end of the test's name, so it must differ from row to row and hold only letters,
  // digits and underscores.
  const char* language;
  const shell::ShellTexts& texts;
  const char* picture;
  text::TextView salesContact;
  text::TextView advertisingContact;
};

const Advertisement Advertisements[] = {
    {"Russian", shell::RussianTexts, KELVORIN_ADVERT_PICTURE, shell::SalesContact,
     shell::AdvertisingContact},
    {"English", shell::EnglishTexts, KELVORIN_ENGLISH_ADVERT_PICTURE, shell::SalesContactInLatin,
     shell::AdvertisingContactInLatin},
};

// A picture that can't be read fails the test through EXPECT_TRUE, as ASSERT_TRUE needs a function
// returning void; the caller then goes on with a default Picture.
advert::Picture ReadAdvertPicture(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream source;
  source << in.rdbuf();
  std::string error;
  std::optional<advert::Picture> picture = advert::ReadPicture(source.str(), error);
  EXPECT_TRUE(picture) << path << ": " << error;
  return picture.value_or(advert::Picture{});
}

// `count` times the attribute, as AttrsAt gives them.
std::string Attrs(uint8_t attr, int count) {
  std::string text;
  // Two hex digits and the closing NUL: 0x0A gives "0A", so a count of 3 gives "0A0A0A".
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", attr);
  for (int i = 0; i < count; ++i)
    text += hex;
  return text;
}

TEST(AdvertImage, IsTheCrunchedPictureIn790Bytes) {
  std::vector<uint8_t> crunched = advert::Crunch(ReadAdvertPicture(KELVORIN_ADVERT_PICTURE));
  EXPECT_EQ(crunched.size(), 790u);
  EXPECT_EQ(crunched,
            std::vector<uint8_t>(shell::AdvertImage, shell::AdvertImage + shell::AdvertImageBytes))
      << "crunch tools/advert/advert.txt into shell/advert_image.cpp again";
  EXPECT_EQ(shell::AdvertImage[shell::AdvertImageBytes - 1], 0x18) << "the last row's new line";
}

// Comparing the vectors covers the length too, so this image may change size with its picture; the
// Russian one is also held to a fixed size.
TEST(AdvertImage, TheEnglishOneIsItsCrunchedPicture) {
  std::vector<uint8_t> crunched =
      advert::Crunch(ReadAdvertPicture(KELVORIN_ENGLISH_ADVERT_PICTURE));
  EXPECT_EQ(crunched,
            std::vector<uint8_t>(shell::EnglishAdvertImage,
                                 shell::EnglishAdvertImage + shell::EnglishAdvertImageBytes))
      << "crunch --english tools/advert/advert_english.txt into "
         "shell/english/english_advert_image.cpp again";
}

class AdvertScreen : public screen_test::ScreenTest,
                     public testing::WithParamInterface<Advertisement> {
 protected:
  AdvertScreen() {
    shell::MainTexts = &GetParam().texts;
    // A screen of a kind the image does not draw, so that a cell it left alone shows.
    screen::MainScreen->Clear(0x4C, 0xFE);
    // Must follow the choice of texts and the clearing above: shown earlier, the image would be in
    // the previous language or wiped.
    shell::ShowAdvertisement();
  }
  // Later tests in the same process would otherwise start with this case's language.
  ~AdvertScreen() override { shell::MainTexts = &shell::RussianTexts; }
};

INSTANTIATE_TEST_SUITE_P(Languages, AdvertScreen, testing::ValuesIn(Advertisements),
                         [](const auto& info) { return std::string(info.param.language); });

TEST_P(AdvertScreen, FillsTheScreenWithThePicture) {
  advert::Picture picture = ReadAdvertPicture(GetParam().picture);
  for (uint8_t row = 1; row <= 25; ++row) {
    for (uint8_t column = 1; column <= 80; ++column) {
      // Screen positions count from 1, the picture's cells from 0, row after row: column 80 of row
      // 25 is cell 24 * 80 + 79 = 1999.
      const advert::Cell& cell = picture[(row - 1) * 80 + (column - 1)];
      ASSERT_EQ(pc.CellAt(column, row).character, cell.character) << column << "," << row;
      ASSERT_EQ(pc.CellAt(column, row).attribute, cell.attribute) << column << "," << row;
    }
  }
}

TEST_P(AdvertScreen, ThePanelsFramesInTheirColours) {
  struct Panel {
    // The right edge has a colour of its own because the third panel's column 80 is 6E where the
    // rest of its frame is 6A.
    uint8_t top, bottom, frame, rightColumn;
  };
  for (Panel panel :
       {Panel{1, 14, 0x1B, 0x1B}, Panel{16, 19, 0x5E, 0x5E}, Panel{21, 24, 0x6A, 0x6E}}) {
    // The cast makes the trace print a number; a uint8_t would print as a character.
    SCOPED_TRACE(int(panel.top));
    EXPECT_EQ(GlyphsAt(pc, 1, panel.top, 3), "┌──");
    EXPECT_EQ(GlyphsAt(pc, 78, panel.top, 3), "──┐");
    EXPECT_EQ(GlyphsAt(pc, 1, panel.bottom, 3), "└──");
    EXPECT_EQ(GlyphsAt(pc, 78, panel.bottom, 3), "──┘");
    for (uint8_t row = panel.top; row <= panel.bottom; ++row) {
      if (row != panel.top && row != panel.bottom) {
        EXPECT_EQ(GlyphsAt(pc, 1, row, 1), "│");
        EXPECT_EQ(GlyphsAt(pc, 80, row, 1), "│");
      }
      EXPECT_EQ(AttrsAt(pc, 1, row, 1), Attrs(panel.frame, 1));
      EXPECT_EQ(AttrsAt(pc, 80, row, 1), Attrs(panel.rightColumn, 1));
    }
    // 79 cells, not 80: the last column is checked against rightColumn in the loop above.
    EXPECT_EQ(AttrsAt(pc, 1, panel.top, 79), Attrs(panel.frame, 79));
    EXPECT_EQ(AttrsAt(pc, 1, panel.bottom, 79), Attrs(panel.frame, 79));
  }
  for (uint8_t blankRow : {15, 20}) {
    EXPECT_EQ(TextAt(pc, 1, blankRow, 80), std::string(80, ' '));
    EXPECT_EQ(AttrsAt(pc, 1, blankRow, 80), Attrs(0x00, 80));
  }
}

TEST_P(AdvertScreen, TheLogoAndTheCompanyName) {
  bool halfBlocks = false;
  bool shadows = false;
  for (uint8_t row = 3; row <= 11; ++row) {
    // Columns 5 to 79, which leaves out the frame in column 80.
    EXPECT_EQ(AttrsAt(pc, 5, row, 75), Attrs(0x1E, 75)) << row;
    for (char c : TextAt(pc, 5, row, 75)) {
      EXPECT_TRUE(c == ' ' || c == '\xDF' || c == '\\') << row;
      halfBlocks |= c == '\xDF';
      shadows |= c == '\\';
    }
  }
  // Without this an area of nothing but spaces would pass the loop.
  EXPECT_TRUE(halfBlocks && shadows);
  EXPECT_EQ(AttrsAt(pc, 17, 12, 63), Attrs(0x1F, 63));
  EXPECT_NE(TextAt(pc, 17, 12, 63).find("T a l l m e r e  C o r p o r a t i o n"),
            std::string::npos);
}

// The text of a row's cells in `attr`, the others left out.
std::string TextIn(const emulated::Machine& pc, uint8_t row, uint8_t attr) {
  std::string text;
  for (uint8_t column = 1; column <= 80; ++column) {
    // Filtering by colour drops the frame and whatever else shares the row, so the searches see
    // only the offer's words in that attribute.
    if (pc.CellAt(column, row).attribute == attr) text += char(pc.CellAt(column, row).character);
  }
  return text;
}

TEST_P(AdvertScreen, TheOffersTextsWithThePhonesAndContacts) {
  std::string licences = TextIn(pc, 17, 0x5B) + TextIn(pc, 18, 0x5B);
  EXPECT_NE(licences.find(AsStd(shell::MakerPhone)), std::string::npos) << licences;
  EXPECT_NE(licences.find(AsStd(GetParam().salesContact)), std::string::npos);
  EXPECT_NE(licences.find("$5"), std::string::npos);
  // Looks at the whole row in any colour, unlike the searches above.
  for (uint8_t row : {17, 18})
    EXPECT_NE(TextAt(pc, 1, row, 80).find("* * "), std::string::npos);

  std::string advertising = TextIn(pc, 22, 0x6F) + TextIn(pc, 23, 0x6F);
  EXPECT_NE(advertising.find("Kelvorin"), std::string::npos);
  EXPECT_NE(advertising.find("$5"), std::string::npos);
  EXPECT_NE(advertising.find(AsStd(shell::AdvertisingPhone)), std::string::npos);
  EXPECT_NE(advertising.find(AsStd(GetParam().advertisingContact)), std::string::npos);
}

TEST_P(AdvertScreen, TheLastRowEndsInTheMakersMark) {
  EXPECT_EQ(TextAt(pc, 1, 25, 70), std::string(70, ' '));
  EXPECT_EQ(AttrsAt(pc, 1, 25, 70), Attrs(0x0A, 70));
  // With the 70 blanks before it the mark fills the row's 80 columns, so it must be exactly ten
  // characters long.
  EXPECT_EQ(TextAt(pc, 71, 25, 10), AsStd(shell::MakerMark));
  EXPECT_EQ(AttrsAt(pc, 71, 25, 10), Attrs(0x07, 10));
}

}  // namespace
