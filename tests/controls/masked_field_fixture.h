// A fresh emulated PC for the masked string field: the modules started in the program's order up
// to the text entry module, a user at the keyboard and mouse, and the field's own loop run over
// what the user does.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "controls/field_style.h"
#include "controls/masked_string_field.h"
#include "controls/text_entry_module.h"
#include "controls/toolkit.h"
#include "input/input_module.h"
#include "platform/emulated/machine.h"
#include "runtime/runtime.h"
#include "screen/colour_scheme.h"
#include "screen/display_info.h"
#include "screen/screen_kit.h"
#include "tests/support/user_input.h"

namespace masked_field_test {

constexpr uint8_t Left = 20;  // where the tests put their fields
constexpr uint8_t Row = 5;
constexpr uint8_t Background = 0x07;

// The colours of a colour display.
constexpr uint8_t EntryNormal = 0x30;    // black on cyan: the text unfocused
constexpr uint8_t EntryFocused = 0x1F;   // white on blue: the text focused
constexpr uint8_t EntryLiteral = 0x17;   // light grey on blue: the literals focused
constexpr uint8_t EntryInactive = 0x47;  // light grey on red

// The beep: timer channel 2 at 1193182 Hz over 596, for 100 ms.
constexpr uint16_t BeepDivisor = 596;
constexpr uint64_t BeepMs = 100;

// Cell attributes as AttrsAt gives them, two hex digits each.
inline std::string Attrs(std::initializer_list<uint8_t> attrs) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (uint8_t attr : attrs) {
    text += digits[attr >> 4];
    text += digits[attr & 15];
  }
  return text;
}

inline std::string Repeat(size_t count, uint8_t attr) {
  std::string text;
  for (size_t i = 0; i < count; ++i)
    text += Attrs({attr});
  return text;
}

struct FieldFixture {
  explicit FieldFixture(emulated::Profile profile = {}) : pc(std::move(profile)) {
    controls::StartToolkit();
    screen::MainScreen->Clear(Background, ' ');
  }

  // RunAlone over the user's actions: true when the loop ended by itself, false when it was
  // still waiting for input after the last action.
  bool RunAlone(controls::MaskedStringField& field) {
    bool returned = false;
    emulated::RunResult result = pc.Run([&] {
      field.RunAlone();
      returned = true;
    });
    EXPECT_FALSE(result.ended);
    EXPECT_TRUE(user.Done());
    return returned;
  }

  // How many sounds there were; every one of them must be the beep.
  size_t Beeps() const {
    for (const emulated::Sound& sound : pc.speaker().Sounds()) {
      EXPECT_EQ(sound.divisor, BeepDivisor);
      EXPECT_EQ(sound.ms, BeepMs);
    }
    return pc.speaker().Sounds().size();
  }

  emulated::Machine pc;
  test_support::UserInput user{pc};
};

}  // namespace masked_field_test
