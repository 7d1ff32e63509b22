// The masked string field inside a form run, as the shell runs its serial number field.
#include <gtest/gtest.h>

#include <string>

#include "controls/form_manager.h"
#include "controls/masked_string_field.h"
#include "controls/navigation_keys.h"
#include "tests/controls/masked_field_fixture.h"
#include "tests/support/test_text.h"

namespace {

using controls::FormAction;
using controls::MaskedStringField;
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

// Two fields and the command keys, as the shell builds its form.
struct FormFixture : FieldFixture {
  // Tab follows the order of the Add calls, serial before code. The form works on these same
  // members, so a test can read the texts from them afterwards.
  FormFixture() {
    serial.SetLabel(FromStd("Serial"));
    code.SetLabel(FromStd("Code"));
    form.Add(serial);
    form.Add(code);
    form.Add(keys);
  }

  FormAction Run() {
    // Keeps this value when the user's actions run out before the form returns.
    FormAction action = controls::ActionNone;
    emulated::RunResult result = pc.Run([&] { action = form.Run(); });
    EXPECT_FALSE(result.ended);
    EXPECT_TRUE(user.Done());
    return action;
  }

  MaskedStringField serial{Left, Row, FromStd("#####")};
  MaskedStringField code{Left, Row + 2, FromStd("@@@")};
  controls::NavigationKeys keys;
  controls::FormManager form;
};

// Enter does not move on: the "3" typed after it still lands in serial and makes "123". Only Tab
// goes to code, where "ab" leaves the third position showing the fill dot with the cursor on it.
TEST(MaskedStringFieldInAForm, TypingEnterAndTabToTheNextItem) {
  FormFixture fixture;
  fixture.user.Type("12").Key(input::KeyEnter).Type("3").Key(input::KeyTab);
  fixture.user.Type("ab");
  EXPECT_EQ(fixture.Run(), controls::ActionNone);  // still running when the user stops
  EXPECT_EQ(AsStd(fixture.serial.GetText()), "123");
  EXPECT_EQ(AttrsAt(fixture.pc, Left, Row, 5), Repeat(5, EntryNormal));
  EXPECT_EQ(GlyphsAt(fixture.pc, Left, Row + 2, 3), "ab·");
  EXPECT_EQ(AttrsAt(fixture.pc, Left, Row + 2, 3), Repeat(3, EntryFocused));
  EXPECT_EQ(fixture.pc.cursor().column, Left + 2);
  EXPECT_EQ(fixture.pc.cursor().row, Row + 2);

  // The second run takes up on code, where the first stopped, so Shift+Tab leads back to serial
  // and "4" is added there.
  fixture.user.Key(input::KeyShiftTab).Type("4").Key(input::KeyF10);
  EXPECT_EQ(fixture.Run(), controls::ActionFinish);
  EXPECT_EQ(AsStd(fixture.serial.GetText()), "1234");
  EXPECT_EQ(AsStd(fixture.code.GetText()), "ab");
  // Left at the end of the run.
  EXPECT_EQ(AttrsAt(fixture.pc, Left, Row, 5), Repeat(5, EntryNormal));
}

// The fifth digit fills serial and the form moves on without a Tab, so "xy" lands in code. Had the
// focus stayed, both letters would have been refused with a beep. Esc cancels the run but keeps
// what was typed.
TEST(MaskedStringFieldInAForm, AFilledFieldMovesOnWithTheOption) {
  FormFixture fixture;
  fixture.serial.EntryFlags |= MaskedStringField::NextWhenFilled;
  fixture.user.Type("12345xy").Key(input::KeyEsc);
  EXPECT_EQ(fixture.Run(), controls::ActionCancel);
  EXPECT_EQ(AsStd(fixture.serial.GetText()), "12345");
  EXPECT_EQ(AsStd(fixture.code.GetText()), "xy");
  EXPECT_EQ(fixture.Beeps(), 0u);
}

}  // namespace
