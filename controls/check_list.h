// A list window whose entries each carry an on/off flag, drawn one per row as a mark, a space
// and the entry's text, with a highlight bar on the entry under the cursor while the list has
// the focus. Up and Down move the bar; Space, a left click or an entry's hot key turns an entry
// on or off; Enter moves on to the next item. The list does not scroll: entry n is always on
// the n-th row of the inner area, and the owner adds no more entries than there are rows.
#pragma once

#include <cstdint>

#include "controls/list_window.h"
#include "text/short_string.h"

namespace controls {

// One entry, a heap record chained in the order of adding.
struct CheckItem {
  CheckItem* next = nullptr;
  CheckItem* previous = nullptr;
  uint8_t* text = nullptr;  // heap copy: length byte and characters; may hold highlight toggles
  KeyCode hotKey = 0;       // 0 = none; a letter as its upper-case code
  bool on = false;
};

class CheckList : public ListWindow {
 public:
  static constexpr uint8_t MarkLength = 3;

  CheckList(uint8_t column, uint8_t row, uint8_t width, uint8_t height, text::TextView title);
  // Appends an entry when the heap's largest free block holds its text and its record;
  // otherwise adds nothing and reports nothing.
  void AddItem(text::TextView text, KeyCode hotKey, bool on);
  // The flag of entry n, counted from 1 (0 is the first); false beyond the last.
  bool IsOn(uint8_t n) const;

  bool IsHotKey(KeyCode key) override;
  void Draw(DrawState state) override;
  FormAction Select(KeyCode key, uint8_t column, uint8_t row) override;
  FormAction HandleKey(KeyCode key, uint8_t column, uint8_t row) override;
  // Done: releases every entry, from the last to the first, each text before its record.
  ~CheckList() override;

  // Entry n (0 is the first) on its row across the inner area, the cursor on its mark's middle
  // character when highlighted.
  void DrawItem(uint8_t n, bool highlighted);
  // The number of the first entry with this hot key, a lower-case letter taken as upper case;
  // 0 when none has it. The key 0 is no key and finds no entry.
  uint8_t ItemByHotKey(KeyCode key);
  // The number of the entry shown at the cell, or 0.
  uint8_t ItemAt(uint8_t column, uint8_t row) const;

  uint8_t EntryCount() const { return entryCount_; }
  uint8_t Cursor() const { return cursor_; }

 private:
  CheckItem* Entry(uint8_t n) const;  // none beyond the last
  // The entry with this hot key, if any, gets the bar unless it has it, and is toggled.
  bool ToggleByHotKey(KeyCode key);
  // The entry at the cell, if any, gets the bar (even when it has it) and is toggled.
  bool ToggleAtCell(uint8_t column, uint8_t row);
  // A click: the entry at the cell toggled, then a pause, so that a held button repeats it only
  // about every ClickRepeatMs.
  void ClickAt(uint8_t column, uint8_t row);
  void MoveBar(uint8_t n);  // redraws the old entry plain
  void Toggle();            // the cursor entry, redrawn highlighted
  void StepBar(uint8_t n);  // the bar moved to n and drawn there

  CheckItem* firstEntry_ = nullptr;
  uint8_t entryCount_ = 0;
  uint8_t cursor_ = 0;  // 1-based; 0 while there is no entry

 public:
  // The marks that an entry's line starts with, held in the list: "[X]" and "[ ]" unless its
  // owner changes them. A space stands between the mark and the text.
  text::ShortString<MarkLength> OnMark;
  text::ShortString<MarkLength> OffMark;

 private:
  bool hasHotKeys_ = false;
};

}  // namespace controls
