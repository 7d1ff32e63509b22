// The masked string field's answers to the form, its options, its cursor modes and its own
// loop.
#include <gtest/gtest.h>

#include <string>

#include "controls/masked_string_field.h"
#include "input/keyboard_input.h"
#include "tests/controls/masked_field_fixture.h"
#include "tests/support/test_text.h"

namespace {

using controls::FormAction;
using controls::MaskedStringField;
using input::KeyCode;
using masked_field_test::EntryFocused;
using masked_field_test::EntryNormal;
using masked_field_test::FieldFixture;
using masked_field_test::Left;
using masked_field_test::Repeat;
using masked_field_test::Row;
using test_support::AsStd;
using test_support::AttrsAt;
using test_support::FromStd;
using test_support::GlyphsAt;

// Each case has a fresh field that has just taken the focus, so its key is the first one. Any of
// these keys ends FirstKeyPending, even those the field does nothing with. Tab and F10 get
// ActionNone because the field itself neither moves on nor finishes; in a form run they still do.
TEST(MaskedStringFieldKeys, AnswersToTheForm) {
  struct Case {
    const char* name;
    KeyCode key;
    FormAction action;
  } cases[] = {
      {"Enter", input::KeyEnter, controls::ActionLeave},
      {"left double click", input::MouseLeftDouble, controls::ActionLeave},
      {"Esc", input::KeyEsc, controls::ActionCancel},
      {"a character", '7', controls::ActionNone},
      {"Tab", input::KeyTab, controls::ActionNone},
      {"F10", input::KeyF10, controls::ActionNone},
      {"Up", input::KeyUp, controls::ActionNone},
      {"Ctrl+Left", input::KeyLeft + input::CtrlKeypadRaise, controls::ActionNone},
      {"left click", input::MouseLeft, controls::ActionNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldFixture fixture;
    MaskedStringField field(Left, Row, FromStd("#####"));
    field.Select(0, 0, 0);
    EXPECT_TRUE(field.FirstKeyPending());
    EXPECT_EQ(field.HandleKey(c.key, Left + 3, Row), c.action);
    EXPECT_FALSE(field.FirstKeyPending());
  }
}

// Home puts the cursor back on position 1 after "12". The click in Left + 4 then comes in both
// ways, through Select and through HandleKey, and neither moves it.
TEST(MaskedStringFieldKeys, AClickDoesNotMoveTheCursor) {
  FieldFixture fixture;
  MaskedStringField field(Left, Row, FromStd("#####"));
  field.Select(input::MouseLeft, Left + 3, Row);
  // The casts give the braced list one element type, which the loop needs to deduce it.
  for (KeyCode key : {KeyCode('1'), KeyCode('2'), input::KeyHome})
    field.HandleKey(key, 0, 0);
  field.Select(input::MouseLeft, Left + 4, Row);
  field.HandleKey(input::MouseLeft, Left + 4, Row);
  EXPECT_EQ(field.CursorPos(), 1);
  EXPECT_EQ(fixture.pc.cursor().column, Left);
}

// The third digit fills the field and leaves the cursor past its end, which gives ActionNext with
// the option. After Home the '9' overwrites the first digit: the field is still full, but the
// cursor stops on position 2, so the answer is ActionNone.
TEST(MaskedStringFieldKeys, NextWhenFilledMovesOnOnlyFromAFullField) {
  for (bool option : {false, true}) {
    SCOPED_TRACE(option);
    FieldFixture fixture;
    MaskedStringField field(Left, Row, FromStd("###"));
    if (option) field.EntryFlags |= MaskedStringField::NextWhenFilled;
    field.Select(0, 0, 0);
    EXPECT_EQ(field.HandleKey('1', 0, 0), controls::ActionNone);
    EXPECT_EQ(field.HandleKey('2', 0, 0), controls::ActionNone);
    EXPECT_EQ(field.HandleKey('3', 0, 0), option ? controls::ActionNext : controls::ActionNone);
    EXPECT_EQ(field.HandleKey(input::KeyHome, 0, 0), controls::ActionNone);
    EXPECT_EQ(field.HandleKey('9', 0, 0), controls::ActionNone);  // overwritten, not at the end
    EXPECT_EQ(AsStd(field.GetText()), "923");
  }
}

// With the option, the first character is tested against the first input position, and the old
// text goes only if it is accepted: '5' on "@" beeps and leaves "a12", while 'b' replaces it all.
// Only that one character clears, so "78" typed over "12345" gives "78".
TEST(MaskedStringFieldOptions, ClearOnFirstCharJudgesTheCharacterWhereItLands) {
  struct Case {
    const char* name;
    bool option;
    std::string picture, before, typed, text;
    size_t beeps;
  } cases[] = {
      {"a full field without the option", false, "#####", "12345", "7", "12345", 1},
      {"a full field", true, "#####", "12345", "78", "78", 0},
      {"a part-filled field", true, "#####", "12", "7", "7", 0},
      // The cursor stands past the last input position: the character goes to the first.
      {"a digit for the first position @", true, "@##", "a12", "5", "a12", 1},
      {"a letter for the first position @", true, "@##", "a12", "b", "b", 0},
      // The cursor stands on a "#", but the character goes to the first position, "@".
      {"a digit under the cursor's #", true, "@##", "a1", "5", "a1", 1},
      {"a letter under the cursor's #", true, "@##", "a1", "b", "b", 0},
      {"no input position at all", true, "--", "", "x", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldFixture fixture;
    MaskedStringField field(Left, Row, FromStd(c.picture));
    if (c.option) field.EntryFlags |= MaskedStringField::ClearOnFirstChar;
    // The first run only fills the field; ending it with Enter makes the next run take the focus
    // anew, so its first character counts as a first key again.
    fixture.user.Type(c.before).Key(input::KeyEnter);
    EXPECT_TRUE(fixture.RunAlone(field));
    fixture.user.Type(c.typed);
    fixture.RunAlone(field);
    EXPECT_EQ(AsStd(field.GetText()), c.text);
    EXPECT_EQ(fixture.Beeps(), c.beeps);
  }
}

// Home uses up the first key, so the '9' overwrites one digit, giving "923", instead of emptying
// the field.
TEST(MaskedStringFieldOptions, ClearOnFirstCharOnlyForTheFirstKey) {
  FieldFixture fixture;
  MaskedStringField field(Left, Row, FromStd("#####"));
  field.EntryFlags |= MaskedStringField::ClearOnFirstChar;
  fixture.user.Type("123").Key(input::KeyEnter);
  fixture.RunAlone(field);
  fixture.user.Key(input::KeyHome).Type("9").Key(input::KeyEnter);
  fixture.RunAlone(field);
  EXPECT_EQ(AsStd(field.GetText()), "923");
}

// Home and Right put the cursor on position 2, and leaving keeps it there. Taking the focus again
// moves it to position 1 in mode 0 and behind the three characters, to 4, in mode 1; modes 2 and 7
// leave it on 2.
TEST(MaskedStringFieldOptions, CursorModeIsAppliedWhenDrawnNotWhenLeft) {
  struct Case {
    uint8_t mode;
    uint8_t cursorPos;  // after the field takes the focus again
  } cases[] = {{0, 1}, {1, 4}, {2, 2}, {7, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    FieldFixture fixture;
    MaskedStringField field(Left, Row, FromStd("##/##"));
    field.CursorMode = c.mode;
    fixture.user.Type("123").Key(input::KeyHome).Key(input::KeyRight).Key(input::KeyEnter);
    EXPECT_TRUE(fixture.RunAlone(field));
    EXPECT_EQ(field.CursorPos(), 2);
    field.Select(0, 0, 0);
    EXPECT_EQ(field.CursorPos(), c.cursorPos);
    EXPECT_EQ(fixture.pc.cursor().column, field.ColumnOfPosition(c.cursorPos));
  }
}

// The colours tell whether Leave ran: it draws the text in the normal colour, while Esc ends the
// loop without it and the focused colour stays. Esc does not undo typing either, so the "3" is
// kept.
TEST(MaskedStringFieldAlone, EnterLeavesEscCancelsAndTheTextStaysForTheNextRun) {
  FieldFixture fixture;
  MaskedStringField field(Left, Row, FromStd("#####"));
  fixture.user.Type("12").Key(input::KeyEnter);
  EXPECT_TRUE(fixture.RunAlone(field));
  EXPECT_EQ(AttrsAt(fixture.pc, Left, Row, 5), Repeat(5, EntryNormal));  // Leave drew it

  fixture.user.Type("3").Key(input::KeyEsc);
  EXPECT_TRUE(fixture.RunAlone(field));
  EXPECT_EQ(GlyphsAt(fixture.pc, Left, Row, 5), "123··");
  EXPECT_EQ(AttrsAt(fixture.pc, Left, Row, 5), Repeat(5, EntryFocused));  // no Leave after Esc
  EXPECT_EQ(AsStd(field.GetText()), "123");

  input::MainKeyboard->SetMouseMode(input::MouseButtonCodes);
  // The double click ends the loop through Leave just as Enter does, hence the normal colours
  // after it.
  fixture.user.Type("4").DoubleClick(Left + 1, Row);
  EXPECT_TRUE(fixture.RunAlone(field));
  EXPECT_EQ(AttrsAt(fixture.pc, Left, Row, 5), Repeat(5, EntryNormal));
  EXPECT_EQ(AsStd(field.GetText()), "1234");
}

// HandleKey answers ActionNext to the third digit, but this loop does not stop on it, unlike the
// one of ListWindow. RunAlone gives false because it was still waiting for input.
TEST(MaskedStringFieldAlone, FillingTheFieldDoesNotEndTheLoop) {
  FieldFixture fixture;
  MaskedStringField field(Left, Row, FromStd("###"));
  field.EntryFlags |= MaskedStringField::NextWhenFilled;
  fixture.user.Type("123");
  EXPECT_FALSE(fixture.RunAlone(field));
  EXPECT_EQ(AsStd(field.GetText()), "123");
}

// A field whose Leave refuses the first time.
class StubbornField : public MaskedStringField {
 public:
  using MaskedStringField::MaskedStringField;
  // The first call gives 1 > 1, false; from the second on it agrees.
  bool Leave() override { return ++leaves > 1; }
  int leaves = 0;
};

// After the refusal the field takes the focus again and waits, so the first run does not return
// although Enter was pressed. The count carries over into the second run, where Leave agrees, and
// the "1" is still there for "2" to follow.
TEST(MaskedStringFieldAlone, ARefusedLeaveStartsTheLoopOver) {
  FieldFixture fixture;
  StubbornField field(Left, Row, FromStd("#####"));
  fixture.user.Type("1").Key(input::KeyEnter);
  EXPECT_FALSE(fixture.RunAlone(field));
  EXPECT_EQ(field.leaves, 1);
  EXPECT_TRUE(field.FirstKeyPending());  // taken the focus again

  fixture.user.Type("2").Key(input::KeyEnter);
  EXPECT_TRUE(fixture.RunAlone(field));
  EXPECT_EQ(field.leaves, 2);
  EXPECT_EQ(AsStd(field.GetText()), "12");
}

}  // namespace
