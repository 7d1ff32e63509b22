#include "controls/push_button.h"

#include "controls/form_manager.h"
#include "controls/string_utils.h"
#include "runtime/console.h"
#include "screen/display_info.h"
#include "screen/screen_kit.h"

namespace controls {

namespace {

// The face's width leaves out this character whatever the screen's highlight mark is.
constexpr uint8_t Tilde = 0x7E;
constexpr uint8_t UpperHalfBlock = 0xDF;
constexpr uint8_t LowerHalfBlock = 0xDC;
constexpr uint8_t ColourShadow = 0x0;      // black
constexpr uint8_t MonochromeShadow = 0x8;  // dark grey

}  // namespace

PushButton::PushButton(uint8_t column, uint8_t row, text::TextView caption, FormAction result)
    : caption_(caption), result_(result) {
  uint8_t width = LengthWithout(Tilde, caption);
  SetRectangle(int8_t(column), int8_t(row), int8_t(column + width - 1), int8_t(row));
}

void PushButton::SetPendingFlags() {
  CancelPending = result_ == ActionCancel;
  HelpPending = result_ == ActionHelp;
}

bool PushButton::HitTest(uint8_t column, uint8_t row) {
  if (!LabelledField::HitTest(column, row)) return false;
  SetPendingFlags();
  return true;
}

bool PushButton::IsHotKey(KeyCode key) {
  if (key != HotKey()) return false;
  SetPendingFlags();
  return true;
}

// The shadow takes the background under its own first cell, so drawing the
// button again over its shadow keeps the colour it had.
void PushButton::Draw(DrawState state) {
  CellAttr hot = 0;
  CellAttr normal = 0;
  PickColours(MainFieldStyle->ButtonColours(), MainFieldStyle->EntryColours(), state, hot, normal);
  screen::TextScreen& screen = screen::MainScreen.Get();
  screen.WriteHighlighted(uint8_t(left_), uint8_t(top_), hot, normal, caption_);
  // The face is one row: the cursor stands at its middle.
  if (state == Focused) runtime::console::MoveCursor(uint8_t(left_ + (right_ - left_) / 2), top_);
  uint8_t shadowInk = screen::MainDisplay->IsColour() ? ColourShadow : MonochromeShadow;
  uint8_t shadowRow = uint8_t(top_ + 1);
  CellAttr under = screen.ReadAttr(uint8_t(left_ + 1), shadowRow);
  CellAttr shadow = screen::MakeAttr(shadowInk, screen::BackgroundOf(under));
  // The row in one write, so that the pointer is hidden once around the whole of it.
  uint8_t shadowCells[255];
  auto width = uint8_t(right_ - left_ + 1);
  __builtin_memset(shadowCells, UpperHalfBlock, width);
  screen.WriteAt(uint8_t(left_ + 1), shadowRow, shadow, text::TextView{shadowCells, width});
  screen.WriteAt(uint8_t(right_ + 1), uint8_t(top_), shadow, text::TextView{&LowerHalfBlock, 1});
}

FormAction PushButton::Select(KeyCode key, uint8_t, uint8_t) {
  Draw(Focused);
  ShowMessage();
  key = UpperCaseKey(key);
  return (key != 0 && key == HotKey()) || key == input::MouseLeft ? result_ : ActionNone;
}

FormAction PushButton::HandleKey(KeyCode key, uint8_t, uint8_t) {
  return key == input::KeyEnter || key == input::MouseLeft ? result_ : ActionNone;
}

}  // namespace controls
