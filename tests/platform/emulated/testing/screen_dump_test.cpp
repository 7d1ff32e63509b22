// The screen dump of the tests: its header with the cursor, the characters as UTF-8 and the rows
// of attributes, for the display the adapter shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/emulated/testing/screen_dump.h"
#include "platform/pc_facts.h"
#include "tests/support/bios_calls.h"

namespace {

using test_support::Call;
using namespace std::string_literals;

// Splits on newlines and drops them. The newline that ends a dump adds no empty last element, so a
// 25-row screen gives exactly 52 lines: the header, 25 of characters, the attributes heading, 25
// of attributes.
std::vector<std::string> Lines(const std::string& dump) {
  std::vector<std::string> lines;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The count constructor of std::string repeats a single char only, while an attribute cell takes
// two.
std::string Repeat(const std::string& cell, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += cell;
  return out;
}

// Writes straight into video memory, one attribute for the whole run. The length comes from the
// string, so a 00h inside it is written like any other byte.
void Put(emulated::Machine& pc, uint8_t column, uint8_t row, const std::string& bytes,
         uint8_t attribute) {
  // Column and row count from 1 and a cell takes two bytes, character first: column 78 of row 25
  // lies at (24 * 80 + 77) * 2 = 3994. Nothing clips at column 80, so a longer run goes on into
  // the next row.
  uint32_t at = pc::Linear(pc.VideoBase()) + ((row - 1u) * 80 + column - 1u) * 2;
  for (char c : bytes) {
    pc.memory().SetByte(at++, uint8_t(c));
    pc.memory().SetByte(at++, attribute);
  }
}

TEST(ScreenDump, AFreshDisplayIsBlankLightGreyOnBlack) {
  emulated::Machine pc;
  std::string expected = "--- screen 80x25 cursor 1,1 lines 6-7\n";
  for (int row = 0; row < 25; ++row)
    expected += std::string(80, ' ') + "\n";
  expected += "--- attributes\n";
  for (int row = 0; row < 25; ++row)
    expected += Repeat("07", 80) + "\n";
  EXPECT_EQ(emulated::testing::DumpScreen(pc), expected);
}

TEST(ScreenDump, HeaderGivesSizeCursorAndItsLines) {
  struct {
    const char* name;
    emulated::Profile profile;
    uint16_t shape, position;
    const char* header;
  } const cases[] = {
      {"moved", {}, 0x0607, 0x0C27, "--- screen 80x25 cursor 40,13 lines 6-7"},
      {"block", {}, 0x000D, 0x184F, "--- screen 80x25 cursor 80,25 lines 0-13"},
      {"hidden", {}, 0x2000, 0x0000, "--- screen 80x25 cursor 1,1 lines off"},
      {"hidden, lines kept", {}, 0x2607, 0x0102, "--- screen 80x25 cursor 3,2 lines off"},
      {"monochrome", emulated::Profile::Mda(), 0x0B0C, 0x0000,
       "--- screen 80x25 cursor 1,1 lines 11-12"},
      {"50 rows",
       [] {
         emulated::Profile profile;
         profile.rows = 50;
         return profile;
       }(),
       0x0607, 0x3100, "--- screen 80x50 cursor 1,50 lines 6-7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    emulated::Machine pc{c.profile};
    // CH is the first cursor line and CL the last, so 0B0Ch gives 11-12. Bit 5 of CH hides the
    // cursor, whatever lines go with it, as in 2607h.
    Call(pc::VideoBiosVector, {.ax = 0x0100, .cx = c.shape});
    // DH is the row and DL the column, both from 0, while the header counts from 1: 0C27h is row
    // 12, column 39, shown as 40,13.
    Call(pc::VideoBiosVector, {.ax = 0x0200, .bx = 0x0000, .dx = c.position});
    std::vector<std::string> lines = Lines(emulated::testing::DumpScreen(pc));
    // Stops here on a short dump, before the indexing below could run past its end.
    ASSERT_EQ(lines.size(), 2u + 2u * pc.Rows());
    EXPECT_EQ(lines[0], c.header);
    EXPECT_EQ(lines[1 + pc.Rows()], "--- attributes");
  }
}

TEST(ScreenDump, CharactersAreCodePage866AsUtf8) {
  // The s suffix keeps the bytes after the 00h, which a plain literal would lose when converted to
  // a string.
  emulated::Machine pc;
  // "Привет", a double frame corner and line, a smiling face, the blank of 00h, a no-break space.
  Put(pc, 1, 1, "\x8F\xE0\xA8\xA2\xA5\xE2 \xC9\xCD\x01\x00\xFF|"s, 0x1F);
  Put(pc, 78, 25, "\xDB\xB0\xFB", 0xCE);
  std::vector<std::string> lines = Lines(emulated::testing::DumpScreen(pc));
  // Padding is counted in cells, not UTF-8 bytes: 13 cells written leave 67 blanks.
  EXPECT_EQ(lines[1], "Привет ╔═☺ \u00A0|" + std::string(67, ' '));
  EXPECT_EQ(lines[25], std::string(77, ' ') + "█░√");
  EXPECT_EQ(lines[27], Repeat("1F", 13) + Repeat("07", 67));
  EXPECT_EQ(lines[51], Repeat("07", 77) + Repeat("CE", 3));
}

TEST(ScreenDump, AttributesAreTwoUpperCaseHexDigitsPerCell) {
  emulated::Machine pc;
  Put(pc, 1, 1, "ab", 0x1F);
  Put(pc, 80, 1, "z", 0xAB);
  Put(pc, 1, 25, "q", 0x00);
  std::vector<std::string> lines = Lines(emulated::testing::DumpScreen(pc));
  // Attributes of row 1 are at index 27, after the header, 25 character rows and the heading.
  EXPECT_EQ(lines[27], "1F1F" + Repeat("07", 77) + "AB");
  EXPECT_EQ(lines[51], "00" + Repeat("07", 79));
}

TEST(ScreenDump, ShowsTheMonochromeBufferInMode7) {
  emulated::Machine pc{emulated::Profile::Mda()};
  pc.memory().SetByte(pc::MakeFar(pc::ColourVideoSegment, 0),
                      'C');  // the colour buffer is not what this adapter shows
  pc.memory().SetByte(pc::MakeFar(pc::MonochromeVideoSegment, 0), 'M');
  pc.memory().SetByte(pc::MakeFar(pc::MonochromeVideoSegment, 1), 0x70);
  std::vector<std::string> lines = Lines(emulated::testing::DumpScreen(pc));
  EXPECT_EQ(lines[1][0], 'M');
  // Only the first cell's attribute was changed; the second keeps 07h.
  EXPECT_EQ(lines[27].substr(0, 4), "7007");
}

}  // namespace
