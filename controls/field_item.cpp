#include "controls/field_item.h"

namespace controls {

bool FieldItem::HitTest(uint8_t column, uint8_t row) {
  return left_ <= column && column <= right_ && top_ <= row && row <= bottom_ && active_;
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

bool FieldItem::Leave() {
  Draw(Normal);
  return true;
}

}  // namespace controls
