// The masked string field inside a form run, as the shell runs its serial number field.
#include <gtest/gtest.h>

#include <string>

#include "controls/form_manager.h"
#include "controls/masked_string_field.h"
#include "controls/navigation_keys.h"
#include "tests/controls/masked_field_bench.h"
#include "tests/support/test_text.h"

namespace {

using controls::FormAction;
using controls::MaskedStringField;
using masked_field_test::EntryFocused;
using masked_field_test::EntryNormal;
using masked_field_test::FieldBench;
using masked_field_test::Left;
using masked_field_test::Repeat;
using masked_field_test::Row;
using test_support::AsStd;
using test_support::AttrsAt;
using test_support::FromStd;
using test_support::GlyphsAt;

// Two fields and the command keys, as the shell builds its form.
struct FormBench : FieldBench {
  FormBench() {
    serial.SetLabel(FromStd("Serial"));
    code.SetLabel(FromStd("Code"));
    form.Add(serial);
    form.Add(code);
    form.Add(keys);
  }

  FormAction Run() {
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

TEST(MaskedStringFieldInAForm, TypingEnterAndTabToTheNextItem) {
  FormBench bench;
  bench.user.Type("12").Key(input::KeyEnter).Type("3").Key(input::KeyTab);
  bench.user.Type("ab");
  EXPECT_EQ(bench.Run(), controls::ActionNone);  // still running when the user stops
  EXPECT_EQ(AsStd(bench.serial.GetText()), "123");
  EXPECT_EQ(AttrsAt(bench.pc, Left, Row, 5), Repeat(5, EntryNormal));
  EXPECT_EQ(GlyphsAt(bench.pc, Left, Row + 2, 3), "ab·");
  EXPECT_EQ(AttrsAt(bench.pc, Left, Row + 2, 3), Repeat(3, EntryFocused));
  EXPECT_EQ(bench.pc.cursor().column, Left + 2);
  EXPECT_EQ(bench.pc.cursor().row, Row + 2);

  bench.user.Key(input::KeyShiftTab).Type("4").Key(input::KeyF10);
  EXPECT_EQ(bench.Run(), controls::ActionFinish);
  EXPECT_EQ(AsStd(bench.serial.GetText()), "1234");
  EXPECT_EQ(AsStd(bench.code.GetText()), "ab");
  EXPECT_EQ(AttrsAt(bench.pc, Left, Row, 5), Repeat(5, EntryNormal));  // left at the end of the run
}

TEST(MaskedStringFieldInAForm, AFilledFieldMovesOnWithTheOption) {
  FormBench bench;
  bench.serial.EntryFlags |= MaskedStringField::NextWhenFilled;
  bench.user.Type("12345xy").Key(input::KeyEsc);
  EXPECT_EQ(bench.Run(), controls::ActionCancel);
  EXPECT_EQ(AsStd(bench.serial.GetText()), "12345");
  EXPECT_EQ(AsStd(bench.code.GetText()), "xy");
  EXPECT_EQ(bench.Beeps(), 0u);
}

}  // namespace
