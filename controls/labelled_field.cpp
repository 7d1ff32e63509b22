#include "controls/labelled_field.h"

#include "controls/string_utils.h"
#include "runtime/heap.h"
#include "screen/screen_kit.h"

namespace controls {

namespace {

text::TextView StoredText(const uint8_t* copy) {
  return copy == nullptr ? text::TextView{} : text::TextView{copy + 1, copy[0]};
}

void Release(uint8_t*& copy) {
  if (copy == nullptr) return;
  runtime::Release(copy, uint16_t(copy[0] + 1));
  copy = nullptr;
}

}  // namespace

LabelledField::LabelledField() {
  SetActive(true);
}

LabelledField::~LabelledField() {
  Release(label_);
  Release(message_);
}

text::TextView LabelledField::Label() const {
  return StoredText(label_);
}

// A second label replaces the first, whose copy goes back to the heap.
void LabelledField::SetLabel(text::TextView label) {
  uint16_t bytes = uint16_t(label.length + 1);
  if (runtime::LargestFreeBlock() < bytes) return;
  auto* copy = static_cast<uint8_t*>(runtime::Allocate(bytes));
  copy[0] = label.length;
  for (uint8_t i = 0; i < label.length; ++i)
    copy[1 + i] = label[i];
  Release(label_);
  label_ = copy;
}

// Cell by cell, so that erasing needs no string of spaces. A message colour of 0 keeps the
// colours on the screen, as WriteAt does with it.
void LabelledField::WriteMessage(bool erase) {
  static constexpr uint8_t Space = ' ';
  if (message_ == nullptr) return;
  CellAttr colour = MainFieldStyle->MessageColour();
  for (uint8_t i = 1; i <= message_[0]; ++i) {
    screen::MainScreen->WriteAt(uint8_t(messageColumn_ + i - 1), messageRow_, colour,
                                text::TextView{erase ? &Space : message_ + i, 1});
  }
}

void LabelledField::ShowMessage() {
  WriteMessage(false);
}

void LabelledField::EraseMessage() {
  WriteMessage(true);
}

// A label of two characters or more widens the item by its length and the gap before the item;
// toggle characters count.
bool LabelledField::HitTest(uint8_t column, uint8_t row) {
  int16_t widen = Label().length;
  if (widen >= 2) ++widen;
  return HitsWidened(widen, column, row);
}

bool LabelledField::CanFocus() {
  return true;
}

// The label's last character lands two columns left of the item; the column between stays.
void LabelledField::DrawLabel(DrawState state) {
  text::TextView label = Label();
  if (label.length == 0) return;
  CellAttr hot = 0;
  CellAttr normal = 0;
  PickColours(MainFieldStyle->LabelColours(), MainFieldStyle->EntryColours(), state, hot, normal);
  screen::TextScreen& screen = screen::MainScreen.Get();
  if (hot != 0 && normal != 0) {
    uint8_t width = LengthWithout(screen.HighlightMark(), label);
    screen.WriteHighlighted(uint8_t(left_ - 1 - width), uint8_t(top_), hot, normal, label);
  } else {
    screen.WriteChars(uint8_t(left_ - 1 - label.length), uint8_t(top_), label);
  }
}

bool LabelledField::Leave() {
  Draw(Normal);
  DrawLabel(Normal);
  EraseMessage();
  return true;
}

}  // namespace controls
