// Key names and the keystrokes they stand for: the character (AL) and scan code (AH) that INT 16h
// function 00h returns for them on an AT-class BIOS, with the shift flags to hold at 0040:0017
// while the key is read. Scripts name keys this way, and the terminal maps its keys through it.
//
// Names are case-sensitive:
//   Enter Tab Esc Space Bksp F1..F10 Up Down Left Right Home End PgUp PgDn Ins Del
//   one printable character: the key that types it, Shift held where a US keyboard needs it
//     (`d` is d, `D` is Shift+D, `!` is Shift+1)
//   A-, C-, S- (Alt, Ctrl, Shift), in any combination, before a key word, an upper-case letter,
//     a digit or an unshifted punctuation key: `A-D` is Alt+D, `C-F5`, `S-Tab`, `C--`, `C-[`.
//     `A-d` is no key name.
// C-Break is an event of its own (script.h), not a keystroke.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/emulated/keyboard.h"

namespace emulated {

struct Keystroke {
  uint8_t character = 0;  // AL
  uint8_t scanCode = 0;   // AH
  uint8_t shiftFlags = 0;

  bool operator==(const Keystroke&) const = default;
};

std::optional<Keystroke> KeystrokeOfName(std::string_view name);

// The keystroke of one key, named by a key word or its one unshifted character ("Right", "2",
// "]"), pressed with the shift flags `flags` held: a key that arrives with its modifiers apart.
std::optional<Keystroke> KeystrokeOfKey(std::string_view key, uint8_t flags);

// The keystroke that types `character` (20h..7Eh) on a US keyboard, as typed text gives it, with
// `heldFlags` (Ctrl, Alt) held besides the Shift that the character may need.
std::optional<Keystroke> KeystrokeOfCharacter(char character, uint8_t heldFlags = 0);

}  // namespace emulated
