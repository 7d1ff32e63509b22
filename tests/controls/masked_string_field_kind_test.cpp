// The masked string field as the base of a kind of its own: its keys and its editing reach the
// field's own operations through its table, so a kind that overrides them is asked; and what
// the field takes from the style and gives its owner.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "controls/field_style.h"
#include "controls/masked_string_field.h"
#include "tests/controls/masked_field_fixture.h"
#include "tests/support/test_text.h"

namespace {

using controls::DrawState;
using controls::FormAction;
using controls::MaskedStringField;
using input::KeyCode;
using masked_field_test::FieldFixture;
using masked_field_test::Left;
using masked_field_test::Row;
using test_support::AsStd;
using test_support::FromStd;

using Calls = std::vector<std::string>;

// Logs every one of the field's own operations and then does what the field does, except that
// it refuses `refused` and answers Enter with `enterAnswer`.
class LoggingField : public MaskedStringField {
 public:
  using MaskedStringField::MaskedStringField;

  // The name is logged before the base is called, here and in the other overrides that pass the
  // call on, so an operation stands in the log ahead of those it leads to.
  void Draw(DrawState state) override {
    calls.push_back("Draw");
    MaskedStringField::Draw(state);
  }
  void ShowInsertMode(bool insert) override {
    calls.push_back("ShowInsertMode");
    MaskedStringField::ShowInsertMode(insert);
  }
  // The test for refused comes first, so that character never reaches the base and its picture.
  // With the default 0 only character 0 is turned away. The parameter is a reference, so the base
  // can change the character on its way in.
  bool AcceptChar(uint8_t& c) override {
    calls.push_back("AcceptChar");
    return c != refused && MaskedStringField::AcceptChar(c);
  }
  void ClearText() override {
    calls.push_back("ClearText");
    MaskedStringField::ClearText();
  }
  void CursorEnd() override {
    calls.push_back("CursorEnd");
    MaskedStringField::CursorEnd();
  }
  void CursorHome() override {
    calls.push_back("CursorHome");
    MaskedStringField::CursorHome();
  }
  void CursorLeft() override {
    calls.push_back("CursorLeft");
    MaskedStringField::CursorLeft();
  }
  void CursorRight() override {
    calls.push_back("CursorRight");
    MaskedStringField::CursorRight();
  }
  void DeleteAtCursor() override {
    calls.push_back("DeleteAtCursor");
    MaskedStringField::DeleteAtCursor();
  }
  void DeleteLeft() override {
    calls.push_back("DeleteLeft");
    MaskedStringField::DeleteLeft();
  }
  void PlaceCursor() override {
    calls.push_back("PlaceCursor");
    MaskedStringField::PlaceCursor();
  }
  // Does not ask the base. The initial ActionLeave is also what a plain masked field answers to
  // Enter.
  FormAction EnterAction() override {
    calls.push_back("EnterAction");
    return enterAnswer;
  }
  void DrawText(DrawState state) override {
    calls.push_back("DrawText");
    MaskedStringField::DrawText(state);
  }
  void SyncCursorColumn() override {
    calls.push_back("SyncCursorColumn");
    MaskedStringField::SyncCursorColumn();
  }
  void TypeChar(uint8_t c) override {
    calls.push_back("TypeChar");
    MaskedStringField::TypeChar(c);
  }
  // Logged as well, so that a test can see a call made through a MaskedStringField reference
  // arrive here.
  void RunAlone() override {
    calls.push_back("RunAlone");
    MaskedStringField::RunAlone();
  }

  uint8_t refused = 0;
  FormAction enterAnswer = controls::ActionLeave;
  Calls calls;
};

TEST(MaskedStringFieldKind, KeysAndEditingGoThroughTheFieldsOwnOperations) {
  struct Case {
    const char* name;
    KeyCode key;
    Calls calls;
  } cases[] = {
      {"Backspace",
       input::KeyBackspace,
       {"DeleteLeft", "CursorLeft", "DeleteAtCursor", "DrawText", "DrawText", "PlaceCursor"}},
      {"Alt+D",
       input::KeyAltD,
       {"ClearText", "SyncCursorColumn", "Draw", "SyncCursorColumn", "DrawText", "PlaceCursor"}},
      {"Del", input::KeyDel, {"DeleteAtCursor", "DrawText", "PlaceCursor"}},
      {"Home", input::KeyHome, {"CursorHome", "PlaceCursor"}},
      {"End", input::KeyEnd, {"CursorEnd", "PlaceCursor"}},
      {"Left", input::KeyLeft, {"CursorLeft", "PlaceCursor"}},
      {"Right", input::KeyRight, {"CursorRight", "PlaceCursor"}},
      {"Ins", input::KeyIns, {"ShowInsertMode", "PlaceCursor"}},
      {"a character", '3', {"TypeChar", "AcceptChar", "CursorRight", "DrawText", "PlaceCursor"}},
      {"Enter", input::KeyEnter, {"EnterAction", "PlaceCursor"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldFixture fixture;
    LoggingField field(Left, Row, FromStd("##/##"));
    field.Select(0, 0, 0);
    field.HandleKey('1', 0, 0);
    field.HandleKey('2', 0, 0);
    field.calls.clear();
    field.HandleKey(c.key, 0, 0);
    EXPECT_EQ(field.calls, c.calls);
  }
}

TEST(MaskedStringFieldKind, SelectAndLeaveGoThroughThemToo) {
  FieldFixture fixture;
  LoggingField field(Left, Row, FromStd("#####"));
  field.Select(0, 0, 0);
  // The parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(field.calls, (Calls{"Draw", "SyncCursorColumn", "DrawText", "ShowInsertMode",
                                "SyncCursorColumn", "PlaceCursor"}));
  field.calls.clear();
  EXPECT_TRUE(field.Leave());
  // Leaving redraws the text once and goes through none of the cursor operations.
  EXPECT_EQ(field.calls, Calls{"DrawText"});
}

// A "#" would take '7' as readily as '6', so the missing digit and the single beep come from the
// kind's AcceptChar alone.
TEST(MaskedStringFieldKind, TheKindsAnswersDecide) {
  FieldFixture fixture;
  LoggingField field(Left, Row, FromStd("#####"));
  field.refused = '7';
  field.enterAnswer = controls::ActionFinish;
  field.Select(0, 0, 0);
  field.HandleKey('6', 0, 0);
  field.HandleKey('7', 0, 0);
  EXPECT_EQ(AsStd(field.GetText()), "6");
  EXPECT_EQ(fixture.Beeps(), 1u);
  EXPECT_EQ(field.HandleKey(input::KeyEnter, 0, 0), controls::ActionFinish);

  // The field's own loop, asked through the table, ends on the kind's answer to Enter.
  fixture.user.Type("8").Key(input::KeyEnter);
  field.calls.clear();
  EXPECT_TRUE(fixture.RunAlone(field));
  // The fixture takes the field as a MaskedStringField reference; the entry appears only because
  // the call goes through the table.
  EXPECT_EQ(field.calls.front(), "RunAlone");
  // The loop takes up the text left by the direct calls above, so "8" is added to "6".
  EXPECT_EQ(AsStd(field.GetText()), "68");
}

// Each of the seven defaults goes into its own setting, the two unnamed ones included.
TEST(MaskedStringFieldKind, TheSevenEntryDefaultsAreCopiedAtConstruction) {
  FieldFixture fixture;
  // Defaults() is read-only to its callers, hence the cast. The values have to be changed before
  // the field is made, because its constructor is what copies them.
  auto& defaults = const_cast<controls::EntryDefaults&>(controls::MainFieldStyle->Defaults());
  defaults = {0xB0, 1, 0x33, 0x44, 1, 1, MaskedStringField::ClearOnFirstChar};
  MaskedStringField field(Left, Row, FromStd("#####"));
  EXPECT_EQ(field.FillChar, 0xB0);
  EXPECT_EQ(field.CaseMode, 1);
  EXPECT_EQ(field.CopiedThirdDefault, 0x33);
  EXPECT_EQ(field.CopiedFourthDefault, 0x44);
  EXPECT_EQ(field.CursorMode, 1);
  EXPECT_TRUE(field.InsertMode());
  EXPECT_EQ(field.EntryFlags, MaskedStringField::ClearOnFirstChar);
}

TEST(MaskedStringFieldKind, GetTextGivesACopyThatStaysAsTheFieldChanges) {
  static_assert(
      std::is_same_v<decltype(std::declval<MaskedStringField&>().GetText()), text::String>);
  FieldFixture fixture;
  MaskedStringField field(Left, Row, FromStd("#####"));
  field.Select(0, 0, 0);
  field.HandleKey('1', 0, 0);
  const text::String copy = field.GetText();
  field.HandleKey('2', 0, 0);
  EXPECT_EQ(AsStd(copy), "1");
  EXPECT_EQ(AsStd(field.GetText()), "12");
}

}  // namespace
