// KeyCode: one 16-bit code for every key and mouse event. 1..255 a character (code page 866);
// 256 + scan code an extended key; 407..459 the keypad keys 327..339 raised by 80, 100 or 120
// with Alt, Shift or Ctrl; 513..525 mouse clicks; 600 and 610..614 codes used inside the program.
#pragma once

#include <cstdint>

namespace input {

using KeyCode = uint16_t;

constexpr KeyCode ExtendedKey(uint8_t scanCode) {
  return KeyCode(256 + scanCode);
}

constexpr KeyCode KeyBackspace = 8;
constexpr KeyCode KeyTab = 9;
constexpr KeyCode KeyEnter = 13;
constexpr KeyCode KeyEsc = 27;
constexpr KeyCode KeySpace = 32;
constexpr KeyCode KeyShiftTab = ExtendedKey(15);
constexpr KeyCode KeyAltT = ExtendedKey(20);
constexpr KeyCode KeyAltU = ExtendedKey(22);
constexpr KeyCode KeyAltD = ExtendedKey(32);
constexpr KeyCode KeyF1 = ExtendedKey(59);
constexpr KeyCode KeyF5 = ExtendedKey(63);
constexpr KeyCode KeyF10 = ExtendedKey(68);
constexpr KeyCode KeyHome = ExtendedKey(71);
constexpr KeyCode KeyUp = ExtendedKey(72);
constexpr KeyCode KeyPgUp = ExtendedKey(73);
constexpr KeyCode KeyLeft = ExtendedKey(75);
constexpr KeyCode KeyRight = ExtendedKey(77);
constexpr KeyCode KeyEnd = ExtendedKey(79);
constexpr KeyCode KeyDown = ExtendedKey(80);
constexpr KeyCode KeyPgDn = ExtendedKey(81);
constexpr KeyCode KeyIns = ExtendedKey(82);
constexpr KeyCode KeyDel = ExtendedKey(83);
constexpr KeyCode KeyCtrlF5 = ExtendedKey(98);
constexpr KeyCode KeyAltF5 = ExtendedKey(108);

// The keypad and cursor keys that Alt, Shift and Ctrl raise, and by how much.
constexpr KeyCode FirstKeypadKey = KeyHome;
constexpr KeyCode LastKeypadKey = KeyDel;
constexpr KeyCode AltKeypadRaise = 80;
constexpr KeyCode ShiftKeypadRaise = 100;
constexpr KeyCode CtrlKeypadRaise = 120;

constexpr KeyCode MouseLeft = 513;
constexpr KeyCode MouseRight = 514;
constexpr KeyCode MouseMiddle = 515;
constexpr KeyCode MouseLeftRight = 516;
constexpr KeyCode MouseLeftMiddle = 517;
constexpr KeyCode MouseRightMiddle = 518;
constexpr KeyCode MouseAllButtons = 519;
constexpr KeyCode MouseLeftDouble = 523;
constexpr KeyCode MouseRightDouble = 524;
constexpr KeyCode MouseMiddleDouble = 525;

constexpr KeyCode EndFormCode = 600;         // ends a form run at once
constexpr KeyCode ScrollTopArrowCode = 610;  // a click on a scroll bar's top arrow
constexpr KeyCode ScrollBottomArrowCode = 611;
constexpr KeyCode ScrollTrackCode = 614;  // a click on the track between the arrows

}  // namespace input
