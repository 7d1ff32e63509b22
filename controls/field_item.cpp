/*
 * Supplies the behaviour that a control keeps unless it overrides it: the hit test, the hot-key
 * comparison, and empty notices and drawing. AloneRound calls the same virtual methods from its
 * own key loop, so a derived control behaves there by its own overrides.
 */
#include "controls/field_item.h"

#include "input/keyboard_input.h"

namespace controls {

bool FieldItem::HitTest(uint8_t column, uint8_t row) {
  return HitsWidened(0, column, row);
}

bool FieldItem::HitsWidened(int16_t widen, uint8_t column, uint8_t row) const {
  // Only the left edge moves: with left_ 10 and widen 4, columns from 6 on count.
  return left_ - widen <= column && column <= right_ && top_ <= row && row <= bottom_ && active_;
}

bool FieldItem::CanFocus() {
  return false;
}

void FieldItem::GiveNotice(Notice&) {}
void FieldItem::TakeNotice(const Notice&, Notice&) {}
void FieldItem::NoticeBack(Notice&) {}

bool FieldItem::IsHotKey(KeyCode key) {
  return key == hotKey_;
}

void FieldItem::DrawLabel(DrawState) {}
void FieldItem::Draw(DrawState) {}

FormAction FieldItem::HandleKey(KeyCode, uint8_t, uint8_t) {
  return ActionNone;
}

FormAction FieldItem::AloneRound(bool (*ends)(FormAction action)) {
  input::KeyboardInput& keyboard = input::MainKeyboard.Get();
  Select(0, 0, 0);
  Draw(Focused);
  DrawLabel(Focused);
  FormAction action = ActionNone;
  do {
    keyboard.ReadNext();
    KeyCode key = keyboard.LastCode();
    // Esc never reaches HandleKey, so it ends the round only if `ends` accepts ActionCancel.
    action = key == input::KeyEsc ? ActionCancel
                                  : HandleKey(key, keyboard.LastColumn(), keyboard.LastRow());
  } while (!ends(action));
  return action;
}

bool FieldItem::Leave() {
  Draw(Normal);
  return true;
}

}  // namespace controls
