// The masked string field as the user types into it: what each picture character takes, the
// editing keys, the cursor, and how the field looks with and without the focus.
#include "controls/masked_string_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/string_utils.h"
#include "tests/controls/masked_field_fixture.h"
#include "tests/support/test_text.h"

namespace {

using controls::MaskedStringField;
using input::KeyCode;
using masked_field_test::Attrs;
using masked_field_test::EntryFocused;
using masked_field_test::EntryInactive;
using masked_field_test::EntryLiteral;
using masked_field_test::EntryNormal;
using masked_field_test::FieldFixture;
using masked_field_test::Left;
using masked_field_test::Repeat;
using masked_field_test::Row;
using test_support::AsStd;
using test_support::AttrsAt;
using test_support::FromStd;
using test_support::GlyphsAt;

using input::KeyBackspace;
using input::KeyDel;
using input::KeyEnd;
using input::KeyEnter;
using input::KeyHome;
using input::KeyIns;
using input::KeyLeft;
using input::KeyRight;

// One row of the table below. cursorPos counts input positions from 1 and skips literals; behind
// the last one it is one more than their number, so a full "#####" has 6.
struct TypingCase {
  const char* name;
  std::string picture;
  std::vector<KeyCode> keys;
  std::string text;   // what the field holds afterwards
  uint8_t cursorPos;  // where the next character goes
  size_t beeps;
};

// Each case starts with an empty field in overwrite mode. A refused character beeps and changes
// neither text nor cursor, whereas a key the field does not know is passed over silently. The text
// holds no literals: "##/##" filled with four digits gives "1234", and the fifth digit beeps.
TEST(MaskedStringFieldTyping, KeysChangeTextCursorAndBeepAsThePictureSays) {
  // Inserting and deleting are refused as a whole if a shifted character would not fit its new
  // position. In "@@-##" holding "ab1", inserting 'c' in front would push 'b' onto a "#", and
  // deleting 'a' would pull '1' onto an "@": both beep and leave "ab1". Deleting the last
  // character shifts nothing and succeeds. Inserting into a full field is refused too, since
  // "12345" has no room for a sixth, while overwriting there still works.
  const TypingCase cases[] = {
      {"a letter between digits", "#####", {'1', 'a', '2'}, "12", 3, 1},
      {"five stored, then every one more beeps",
       "#####",
       {'1', '2', '3', '4', '5', '6', '7'},
       "12345",
       6,
       2},
      {"minus and full stop go into #", "#####", {'-', '1', '.', '5'}, "-1.5", 5, 0},
      {"space and comma do not", "#####", {'1', ' ', ',', '2'}, "12", 3, 2},
      {"literals take no character", "##/##", {'1', '2', '3', '4', '5'}, "1234", 5, 1},
      {"overwrite at the first position", "#####", {'1', '2', KeyHome, '9'}, "92", 2, 0},
      {"overwrite in a full field",
       "#####",
       {'1', '2', '3', '4', '5', KeyHome, '9'},
       "92345",
       2,
       0},
      {"insert after Ins", "#####", {'1', '2', KeyHome, KeyIns, '9'}, "912", 2, 0},
      {"insert into a full field",
       "#####",
       {'1', '2', '3', '4', '5', KeyHome, KeyIns, '9'},
       "12345",
       1,
       1},
      {"Backspace at the first position", "#####", {'1', '2', KeyHome, KeyBackspace}, "12", 1, 0},
      {"Backspace deletes left", "#####", {'1', '2', '3', KeyLeft, KeyBackspace}, "13", 2, 0},
      {"Del after the last character", "#####", {'1', '2', KeyDel}, "12", 3, 0},
      {"Del at the cursor", "#####", {'1', '2', '3', KeyHome, KeyDel}, "23", 1, 0},
      {"End after the text", "#####", {'1', '2', KeyEnd}, "12", 3, 0},
      {"End from the start", "#####", {'1', '2', KeyHome, KeyEnd}, "12", 3, 0},
      {"Left and Right stop at the ends",
       "#####",
       {'1', KeyLeft, KeyLeft, KeyRight, KeyRight, KeyRight},
       "1",
       2,
       0},
      {"! upper-cases", "!!!!", {'q', 'z', '5', '#'}, "QZ5#", 5, 0},
      {"@ takes letters and separators",
       "@@@@@@",
       {'q', 'Q', ' ', '.', ':', ';', '1'},
       "qQ .:;",
       7,
       1},
      {"@ refuses digits and other signs", "@@@", {'1', '-', '_', 'a'}, "a", 2, 3},
      {"* takes anything", "***", {'1', 'a', '#'}, "1a#", 4, 0},
      {"Cyrillic refused by @, kept as it is by !", "@!", {0xA0, 'a', 0xA0}, "a\xA0", 3, 1},
      {"keys the field does not know",
       "#####",
       {'1', input::KeyF1, input::KeyUp, input::KeyTab, 5, input::KeyPgDn, '2'},
       "12",
       3,
       0},
      {"a picture without input positions", "--", {'1', 'a'}, "", 1, 2},
      // Inserting and deleting shift characters into other positions of a mixed picture.
      {"insert pushing a letter onto #",
       "@@-##",
       {'a', 'b', '1', KeyHome, KeyIns, 'c'},
       "ab1",
       1,
       1},
      {"insert keeping letters on @", "@@-##", {'a', KeyHome, KeyIns, 'b'}, "ba", 2, 0},
      {"Del pulling a digit onto @", "@@-##", {'a', 'b', '1', KeyHome, KeyDel}, "ab1", 1, 1},
      {"Backspace pulling a digit onto @",
       "@@-##",
       {'a', 'b', '1', KeyLeft, KeyLeft, KeyBackspace},
       "ab1",
       2,
       1},
      {"Del of the last character", "@@-##", {'a', 'b', '1', KeyLeft, KeyDel}, "ab", 3, 0},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    FieldFixture fixture;
    MaskedStringField field(Left, Row, FromStd(c.picture));
    for (KeyCode key : c.keys)
      fixture.user.Key(key);
    // None of the keys in the table ends the loop, so the run stops while waiting for more, with
    // the field still focused and its cursor on the screen.
    EXPECT_FALSE(fixture.RunAlone(field));
    EXPECT_EQ(AsStd(field.GetText()), c.text);
    EXPECT_EQ(field.CursorPos(), c.cursorPos);
    // Position and column part company at literals: position 5 of a full "##/##" is column Left +
    // 5, though only four characters came before it.
    EXPECT_EQ(fixture.pc.cursor().column, field.ColumnOfPosition(c.cursorPos));
    EXPECT_EQ(fixture.pc.cursor().row, Row);
    EXPECT_EQ(fixture.Beeps(), c.beeps);
  }
}

// The "*" would take all four characters, yet 'c' and 'A' beep because they are not in the allowed
// set, which tells upper from lower case. In the second part '-' and '0' are refused although "#"
// takes both.
TEST(MaskedStringFieldTyping, AllowedAndRefusedCharsComeBeforeThePicture) {
  {
    FieldFixture fixture;
    MaskedStringField field(Left, Row, FromStd("****"));
    field.AllowedChars = FromStd("ab").View();
    fixture.user.Type("abcA");
    fixture.RunAlone(field);
    EXPECT_EQ(AsStd(field.GetText()), "ab");
    EXPECT_EQ(fixture.Beeps(), 2u);
  }
  {
    FieldFixture fixture;
    MaskedStringField field(Left, Row, FromStd("####"));
    field.RefusedChars = FromStd("-0").View();
    fixture.user.Type("-105");
    fixture.RunAlone(field);
    EXPECT_EQ(AsStd(field.GetText()), "15");
    EXPECT_EQ(fixture.Beeps(), 2u);
  }
}

// Runs on the same field follow one another, and each goes on from the text and cursor the last
// one left.
TEST(MaskedStringFieldTyping, TheCursorJumpsOverLiterals) {
  FieldFixture fixture;
  MaskedStringField field(Left, Row, FromStd("##/##"));
  fixture.user.Type("12");
  fixture.RunAlone(field);
  EXPECT_EQ(field.CursorPos(), 3);
  EXPECT_EQ(field.CursorColumn(), Left + 3);  // past the slash in Left + 2
  EXPECT_EQ(fixture.pc.cursor().column, Left + 3);

  // Four digits put the cursor on position 5; three steps left bring it to 4, 3 and 2. Crossing
  // the slash costs no key of its own, so the column goes from Left + 3 straight to Left + 1.
  fixture.user.Type("34").Key(KeyLeft).Key(KeyLeft).Key(KeyLeft);
  fixture.RunAlone(field);
  EXPECT_EQ(field.CursorPos(), 2);
  EXPECT_EQ(fixture.pc.cursor().column, Left + 1);

  fixture.user.Key(KeyEnd);
  fixture.RunAlone(field);
  EXPECT_EQ(field.CursorPos(), 5);
  EXPECT_EQ(fixture.pc.cursor().column, Left + 5);  // just right of the field
}

// The picture is drawn again with its slash in place and fill dots in every input position.
TEST(MaskedStringFieldTyping, AltDEmptiesTheFieldAndHomesTheCursor) {
  FieldFixture fixture;
  MaskedStringField field(Left, Row, FromStd("##/##"));
  fixture.user.Type("123").AltKey(input::KeyAltD);
  fixture.RunAlone(field);
  EXPECT_EQ(AsStd(field.GetText()), "");
  EXPECT_EQ(field.CursorPos(), 1);
  EXPECT_EQ(fixture.pc.cursor().column, Left);
  EXPECT_EQ(GlyphsAt(fixture.pc, Left, Row, 5), "··/··");

  // Shows that the typing position went back with the visible cursor: the "4" lands in the first
  // cell.
  fixture.user.Type("4");
  fixture.RunAlone(field);
  EXPECT_EQ(AsStd(field.GetText()), "4");
  EXPECT_EQ(GlyphsAt(fixture.pc, Left, Row, 5), "4·/··");
}

TEST(MaskedStringFieldTyping, TheCursorShapeShowsTheMode) {
  FieldFixture fixture;  // a VGA: 16 scan lines a cell
  MaskedStringField field(Left, Row, FromStd("#####"));
  // With no actions queued the run only gives the field the focus and stops at the first read,
  // which is enough to set the cursor's shape.
  fixture.RunAlone(field);
  EXPECT_FALSE(field.InsertMode());
  EXPECT_EQ(fixture.pc.cursor().top, 13);  // overwrite: two lines near the bottom
  EXPECT_EQ(fixture.pc.cursor().bottom, 14);

  fixture.user.Key(KeyIns);
  fixture.RunAlone(field);
  EXPECT_TRUE(field.InsertMode());
  EXPECT_EQ(fixture.pc.cursor().top, 8);  // insert: the lower half
  EXPECT_EQ(fixture.pc.cursor().bottom, 15);

  // A new run keeps the mode and shows it at once.
  screen::MainScreen->SetCursorShape(6, 7);
  fixture.RunAlone(field);
  EXPECT_EQ(fixture.pc.cursor().top, 8);
  fixture.user.Key(KeyIns);
  fixture.RunAlone(field);
  EXPECT_EQ(fixture.pc.cursor().top, 13);
}

// The six letters of the label fill Left - 7 to Left - 2, and column Left - 1 keeps the
// background. The picture has three input positions, so "12" leaves the last one showing the fill
// dot.
TEST(MaskedStringFieldDrawing, FocusedTextInLiteralColoursAndUnfocusedAsMerged) {
  FieldFixture fixture;
  MaskedStringField field(Left, Row, FromStd("(##)#"));
  field.SetLabel(FromStd("~S~erial"));
  fixture.user.Type("12");
  fixture.RunAlone(field);
  // The label ends two columns left of the field; the column between stays.
  EXPECT_EQ(GlyphsAt(fixture.pc, Left - 8, Row, 13), " Serial (12)·");
  EXPECT_EQ(AttrsAt(fixture.pc, Left - 7, Row, 6), Attrs({0x4C, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F}));
  EXPECT_EQ(AttrsAt(fixture.pc, Left - 1, Row, 1), Attrs({masked_field_test::Background}));
  // With the focus the two brackets have a colour of their own, and the empty position is coloured
  // like the typed ones.
  EXPECT_EQ(AttrsAt(fixture.pc, Left, Row, 5),
            Attrs({EntryLiteral, EntryFocused, EntryFocused, EntryLiteral, EntryFocused}));

  fixture.user.Key(KeyEnter);
  EXPECT_TRUE(fixture.RunAlone(field));
  EXPECT_EQ(GlyphsAt(fixture.pc, Left - 8, Row, 13), " Serial (12)·");
  EXPECT_EQ(AttrsAt(fixture.pc, Left - 7, Row, 6), Attrs({0x4C, 0x4E, 0x4E, 0x4E, 0x4E, 0x4E}));
  // Without the focus the brackets take the same colour as the text. In the label only the plain
  // letters changed, from 4F to 4E.
  EXPECT_EQ(AttrsAt(fixture.pc, Left, Row, 5), Repeat(5, EntryNormal));

  // Field and label are drawn by separate calls, and each needs the state. Inactive gives all six
  // letters one colour, so the marked "S" no longer stands out.
  field.Draw(controls::Inactive);
  field.DrawLabel(controls::Inactive);
  EXPECT_EQ(GlyphsAt(fixture.pc, Left - 7, Row, 12), "Serial (12)·");
  EXPECT_EQ(AttrsAt(fixture.pc, Left - 7, Row, 6), Repeat(6, EntryInactive));
  EXPECT_EQ(AttrsAt(fixture.pc, Left, Row, 5), Repeat(5, EntryInactive));
}

// Literals are drawn even beyond the text: "1" in "##/##" shows one digit, a fill dot, the slash
// and two more dots.
TEST(MaskedStringFieldDrawing, UnfocusedFillsThePictureAfterTheText) {
  struct Case {
    std::string typed, shown;
  } cases[] = {{"12", "12/··"}, {"1", "1·/··"}, {"", "··/··"}, {"1234", "12/34"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FieldFixture fixture;
    MaskedStringField field(Left, Row, FromStd("##/##"));
    fixture.user.Type(c.typed).Key(KeyEnter);
    EXPECT_TRUE(fixture.RunAlone(field));
    // The sixth cell is read as well, to show that nothing is drawn past the picture.
    EXPECT_EQ(GlyphsAt(fixture.pc, Left, Row, 6), c.shown + " ");
    EXPECT_EQ(AttrsAt(fixture.pc, Left, Row, 5), Repeat(5, EntryNormal));
  }
}

// The two settings differ in what they touch. A case mode changes the stored text when the field
// is left, so GetText gives "AB C" afterwards. The mask character changes only what is shown: "aB
// c" appears as four stars, its space included, while the text stays as typed and the fill dot is
// not masked. A mask character of ' ' shows the text itself.
TEST(MaskedStringFieldDrawing, CaseModeAndMaskCharApplyOnlyWithoutTheFocus) {
  struct Case {
    const char* name;
    uint8_t caseMode;
    uint8_t maskChar;
    std::string shown, text;
  } cases[] = {
      {"upper case", controls::CaseUpper, ' ', "AB C·", "AB C"},
      {"proper case", controls::CaseProper, ' ', "Ab C·", "Ab C"},
      {"a mask", 3, '*', "****·", "aB c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldFixture fixture;
    MaskedStringField field(Left, Row, FromStd("*****"));
    field.CaseMode = c.caseMode;
    field.MaskChar = c.maskChar;
    fixture.user.Type("aB c");
    fixture.RunAlone(field);
    EXPECT_EQ(GlyphsAt(fixture.pc, Left, Row, 5), "aB c·");  // as typed while focused

    fixture.user.Key(KeyEnter);
    fixture.RunAlone(field);
    EXPECT_EQ(GlyphsAt(fixture.pc, Left, Row, 5), c.shown);
    EXPECT_EQ(AsStd(field.GetText()), c.text);
  }
}

// In "(##)-#" the input positions are the second, third and sixth cells, hence Left + 1, Left + 2
// and Left + 5. VisibleWidth counts these three positions, not the six columns of the picture.
TEST(MaskedStringFieldShape, PositionsAndColumnsOfThePicture) {
  FieldFixture fixture;
  MaskedStringField field(Left, Row, FromStd("(##)-#"));
  EXPECT_EQ(field.InputPositionCount(), 3);
  EXPECT_EQ(field.VisibleWidth(), 3);
  EXPECT_EQ(field.MaxLength(), 3);
  EXPECT_EQ(field.ColumnOfPosition(1), Left + 1);
  EXPECT_EQ(field.ColumnOfPosition(2), Left + 2);
  EXPECT_EQ(field.ColumnOfPosition(3), Left + 5);
  EXPECT_EQ(field.ColumnOfPosition(4), Left + 6);  // just right of the field
  // The field covers its picture and its label's columns.
  field.SetLabel(FromStd("Code"));
  // "Code" ends two columns left of the field, in Left - 2, so its four letters begin in Left - 5.
  EXPECT_TRUE(field.HitTest(Left - 5, Row));
  EXPECT_TRUE(field.HitTest(Left + 5, Row));
  EXPECT_FALSE(field.HitTest(Left + 6, Row));
  EXPECT_FALSE(field.HitTest(Left, Row + 1));

  // A picture that is too long is cut to PictureLength, and the capacity follows the cut picture,
  // not the 90 signs given. Starting in column 1, the field no longer reaches column 81.
  MaskedStringField wide(1, 1, FromStd(std::string(90, '#')));
  EXPECT_EQ(wide.Picture().length, MaskedStringField::PictureLength);
  EXPECT_EQ(wide.MaxLength(), MaskedStringField::PictureLength);
  EXPECT_FALSE(wide.HitTest(81, 1));
}

}  // namespace
