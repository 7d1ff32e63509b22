// Key names as the BIOS reports their keys: INT 16h 00h's character and scan code, and the shift
// flags held while the key is read.
#include <gtest/gtest.h>

#include <string>

#include "platform/emulated/key_names.h"
#include "platform/pc_facts.h"

namespace {

using emulated::Keystroke;
using emulated::KeystrokeOfCharacter;
using emulated::KeystrokeOfName;

constexpr uint8_t Shift = pc::LeftShiftDown;
constexpr uint8_t Ctrl = pc::CtrlDown;
constexpr uint8_t Alt = pc::AltDown;

TEST(KeyNames, GiveTheBiosKeystroke) {
  struct {
    const char* name;
    uint8_t character, scanCode, flags;
  } const cases[] = {
      // Plain keys.
      {"Enter", 0x0D, 0x1C, 0},
      {"Tab", 0x09, 0x0F, 0},
      {"Esc", 0x1B, 0x01, 0},
      {"Bksp", 0x08, 0x0E, 0},
      {"Space", 0x20, 0x39, 0},
      {"F1", 0x00, 0x3B, 0},
      {"F10", 0x00, 0x44, 0},
      {"Up", 0x00, 0x48, 0},
      {"Down", 0x00, 0x50, 0},
      {"Left", 0x00, 0x4B, 0},
      {"Right", 0x00, 0x4D, 0},
      {"Home", 0x00, 0x47, 0},
      {"End", 0x00, 0x4F, 0},
      {"PgUp", 0x00, 0x49, 0},
      {"PgDn", 0x00, 0x51, 0},
      {"Ins", 0x00, 0x52, 0},
      {"Del", 0x00, 0x53, 0},
      // One character: the key that types it, Shift held where it needs it.
      {"d", 'd', 0x20, 0},
      {"D", 'D', 0x20, Shift},
      {"z", 'z', 0x2C, 0},
      {"5", '5', 0x06, 0},
      {"!", '!', 0x02, Shift},
      {"~", '~', 0x29, Shift},
      {"-", '-', 0x0C, 0},
      {"\\", '\\', 0x2B, 0},
      // Shift.
      {"S-Tab", 0x00, 0x0F, Shift},
      {"S-F1", 0x00, 0x54, Shift},
      {"S-A", 'A', 0x1E, Shift},
      {"S-1", '!', 0x02, Shift},
      {"S-End", 0x00, 0x4F, Shift},  // the grey key: its plain scan code, Shift in the flags
      // Ctrl.
      {"C-A", 0x01, 0x1E, Ctrl},
      {"C-Z", 0x1A, 0x2C, Ctrl},
      {"C-F5", 0x00, 0x62, Ctrl},
      {"C-Right", 0x00, 0x74, Ctrl},
      {"C-Left", 0x00, 0x73, Ctrl},
      {"C-Home", 0x00, 0x77, Ctrl},
      {"C-End", 0x00, 0x75, Ctrl},
      {"C-PgUp", 0x00, 0x84, Ctrl},
      {"C-PgDn", 0x00, 0x76, Ctrl},
      {"C-Enter", 0x0A, 0x1C, Ctrl},
      {"C-Bksp", 0x7F, 0x0E, Ctrl},
      {"C-2", 0x00, 0x03, Ctrl},
      {"C-6", 0x1E, 0x07, Ctrl},
      {"C--", 0x1F, 0x0C, Ctrl},
      {"C-[", 0x1B, 0x1A, Ctrl},
      // Alt.
      {"A-D", 0x00, 0x20, Alt},
      {"A-T", 0x00, 0x14, Alt},
      {"A-F5", 0x00, 0x6C, Alt},
      {"A-F10", 0x00, 0x71, Alt},
      {"A-1", 0x00, 0x78, Alt},
      {"A-=", 0x00, 0x83, Alt},
      {"A-Space", 0x20, 0x39, Alt},
      // No keystroke of their own in the BIOS: the plain code, the modifier in the flags.
      {"A-Home", 0x00, 0x47, Alt},
      {"C-Del", 0x00, 0x53, Ctrl},
      {"C-Up", 0x00, 0x48, Ctrl},
      {"A-Tab", 0x09, 0x0F, Alt},
      {"C-1", '1', 0x02, Ctrl},
      {"A-Esc", 0x1B, 0x01, Alt},
      // Several modifiers: Alt before Ctrl before Shift picks the code, all are held.
      {"C-S-F1", 0x00, 0x5E, Ctrl | Shift},
      {"S-A-F1", 0x00, 0x68, Alt | Shift},
      {"A-C-Del", 0x00, 0x53, Alt | Ctrl},
      {"A-C-F1", 0x00, 0x68, Alt | Ctrl},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<Keystroke> key = KeystrokeOfName(c.name);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->character, c.character);
    EXPECT_EQ(key->scanCode, c.scanCode);
    EXPECT_EQ(key->shiftFlags, c.flags);
  }
}

TEST(KeyNames, AreCaseSensitiveAndTakeEachPrefixOnce) {
  for (const char* name : {"A-d", "c-A", "enter", "ENTER", "f1", "C-!", "S-{", "A-A-D", "A-", "C-",
                           "Break", "F11", "Fo", "", "\x7F", "\xD1\x86"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(KeystrokeOfName(name).has_value());
  }
}

// DOSBox's INT 16h 00h drops keystrokes with scan codes above 84h, and a scan code of 0 is no
// key: every name, with every modifier, must stay inside.
TEST(KeyNames, EveryNameWithEveryModifierHasAScanCodeTheBiosPasses) {
  std::string bases[] = {"Enter", "Tab",  "Esc", "Bksp", "Space", "Up",  "Down", "Left",
                         "Right", "Home", "End", "PgUp", "PgDn",  "Ins", "Del"};
  std::vector<std::string> names(std::begin(bases), std::end(bases));
  for (int f = 1; f <= 10; ++f)
    names.push_back("F" + std::to_string(f));
  for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-=[]\\;',./`"))
    names.push_back(std::string(1, c));
  for (const std::string& base : names) {
    for (const char* prefix : {"", "S-", "C-", "A-", "C-S-", "A-C-"}) {
      std::string name = prefix + base;
      SCOPED_TRACE(name);
      std::optional<Keystroke> key = KeystrokeOfName(name);
      ASSERT_TRUE(key.has_value());
      EXPECT_GE(key->scanCode, 0x01);
      EXPECT_LE(key->scanCode, 0x84);
    }
  }
}

TEST(KeyNames, EveryPrintableAsciiCharacterIsTypedAsItself) {
  for (int c = 0x20; c <= 0x7E; ++c) {
    SCOPED_TRACE(c);
    std::optional<Keystroke> key = KeystrokeOfCharacter(char(c));
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->character, c);
    EXPECT_NE(key->scanCode, 0);
    EXPECT_TRUE(key->shiftFlags == 0 || key->shiftFlags == Shift);
  }
  EXPECT_EQ(KeystrokeOfCharacter(' '), (Keystroke{0x20, 0x39, 0}));
  EXPECT_EQ(KeystrokeOfCharacter('"'), (Keystroke{'"', 0x28, Shift}));
  EXPECT_FALSE(KeystrokeOfCharacter('\t').has_value());
  EXPECT_FALSE(KeystrokeOfCharacter('\x7F').has_value());
}

}  // namespace
