#include "controls/check_list.h"

#include "controls/form_manager.h"
#include "runtime/delay.h"
#include "runtime/heap.h"
#include "screen/screen_kit.h"
#include "text/cp866_literal.h"

namespace controls {

namespace {

using text::operator""_cp866;

// A held button on an entry of the focused list toggles it about this often.
constexpr uint16_t ClickRepeatMs = 175;

text::TextView TextOf(const CheckItem& item) {
  return text::TextView{item.text + 1, item.text[0]};
}

uint8_t CountOf(uint8_t c, text::TextView s) {
  uint8_t count = 0;
  for (uint8_t i = 0; i < s.length; ++i) {
    if (s[i] == c) ++count;
  }
  return count;
}

}  // namespace

CheckList::CheckList(uint8_t column, uint8_t row, uint8_t width, uint8_t height,
                     text::TextView title)
    : ListWindow(column, row, width, height, title), OnMark("[X]"_cp866), OffMark("[ ]"_cp866) {}

CheckList::~CheckList() {
  CheckItem* item = Entry(entryCount_);
  while (item != nullptr) {
    CheckItem* previous = item->previous;
    runtime::Release(item->text, uint16_t(item->text[0] + 1));
    runtime::Delete(item);
    item = previous;
  }
}

void CheckList::AddItem(text::TextView text, KeyCode hotKey, bool on) {
  uint16_t textBytes = uint16_t(text.length + 1);
  // Both blocks in whole granules, as the heap will take them.
  if (runtime::LargestFreeBlock() <
      runtime::BlockBytes(textBytes) + runtime::BlockBytes(sizeof(CheckItem)))
    return;
  CheckItem* item = runtime::New<CheckItem>();
  item->text = static_cast<uint8_t*>(runtime::Allocate(textBytes));
  item->text[0] = text.length;
  for (uint8_t i = 0; i < text.length; ++i)
    item->text[1 + i] = text[i];
  item->hotKey = UpperCaseKey(hotKey);
  item->on = on;
  if (entryCount_ == 0) {
    firstEntry_ = item;
    cursor_ = 1;
  } else {
    CheckItem* last = Entry(entryCount_);
    last->next = item;
    item->previous = last;
  }
  ++entryCount_;
  if (hotKey != 0) hasHotKeys_ = true;
}

CheckItem* CheckList::Entry(uint8_t n) const {
  CheckItem* item = firstEntry_;
  for (uint8_t k = 1; k < n && item != nullptr; ++k)
    item = item->next;
  return item;
}

bool CheckList::IsOn(uint8_t n) const {
  const CheckItem* item = Entry(n);
  return item != nullptr && item->on;
}

void CheckList::DrawItem(uint8_t n, bool highlighted) {
  const CheckItem* item = Entry(n);
  if (item == nullptr) return;
  text::String line = item->on ? OnMark.View() : OffMark.View();
  line.Append(' ');
  line.Append(TextOf(*item));
  // The toggles take no column, so the line is made that much longer to fill the inner width.
  uint16_t shown =
      uint16_t(innerRight_ - innerLeft_ + 1 + CountOf(screen::MainScreen->HighlightMark(), line));
  WriteLine(n, line, shown > 255 ? 255 : uint8_t(shown), MainFieldStyle->CheckColours(),
            highlighted, 1);
}

// Entries are drawn on consecutive rows from the inner top whether or not they fit.
void CheckList::Draw(DrawState state) {
  DrawFrame(state);
  for (uint16_t n = 1; n <= entryCount_; ++n)
    DrawItem(uint8_t(n), n == cursor_ && state == Focused);
}

// A key of 0 is no key at all: the form's Select of a new run must not toggle an entry that
// has no hot key.
uint8_t CheckList::ItemByHotKey(KeyCode key) {
  if (!hasHotKeys_ || key == 0) return 0;
  key = UpperCaseKey(key);
  uint8_t n = 1;
  for (const CheckItem* item = firstEntry_; item != nullptr; item = item->next, ++n) {
    if (item->hotKey == key) return n;
  }
  return 0;
}

bool CheckList::IsHotKey(KeyCode key) {
  return key == HotKey() || ItemByHotKey(key) != 0;
}

uint8_t CheckList::ItemAt(uint8_t column, uint8_t row) const {
  return IsInnerColumn(column) ? uint8_t(LineAt(row, entryCount_)) : 0;
}

bool CheckList::ToggleByHotKey(KeyCode key) {
  uint8_t n = ItemByHotKey(key);
  if (n == 0) return false;
  if (n != cursor_) MoveBar(n);
  Toggle();
  return true;
}

bool CheckList::ToggleAtCell(uint8_t column, uint8_t row) {
  uint8_t n = ItemAt(column, row);
  if (n == 0) return false;
  MoveBar(n);
  Toggle();
  return true;
}

void CheckList::MoveBar(uint8_t n) {
  DrawItem(cursor_, false);
  cursor_ = n;
}

void CheckList::Toggle() {
  CheckItem* item = Entry(cursor_);
  if (item == nullptr) return;
  item->on = !item->on;
  DrawItem(cursor_, true);
}

void CheckList::StepBar(uint8_t n) {
  MoveBar(n);
  DrawItem(cursor_, true);
}

// A click that brings the focus toggles as one on the focused list does, with the same pause
// after it: without it, a button still held when the reader next looks repeats the click on the
// list, now focused, and toggles the entry straight back.
FormAction CheckList::Select(KeyCode key, uint8_t column, uint8_t row) {
  Draw(Focused);
  ShowMessage();
  ToggleByHotKey(key);
  if (key == input::MouseLeft) ClickAt(column, row);
  return ActionNone;
}

void CheckList::ClickAt(uint8_t column, uint8_t row) {
  if (ToggleAtCell(column, row)) runtime::Delay(ClickRepeatMs);
}

// An entry's hot key comes before the list's own keys.
FormAction CheckList::HandleKey(KeyCode key, uint8_t column, uint8_t row) {
  if (!ToggleByHotKey(key)) {
    if (key == input::KeySpace) {
      Toggle();
    } else if (key == input::MouseLeft) {
      ClickAt(column, row);
    } else if (entryCount_ != 0 && key == input::KeyDown) {
      StepBar(cursor_ < entryCount_ ? uint8_t(cursor_ + 1) : 1);
    } else if (entryCount_ != 0 && key == input::KeyUp) {
      StepBar(cursor_ > 1 ? uint8_t(cursor_ - 1) : entryCount_);
    }
  }
  return key == input::KeyEnter ? ActionNext : ActionNone;
}

}  // namespace controls
