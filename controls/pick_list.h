// The scrolling single-choice list: a window of rows over an array of fixed-size strings that
// its owner keeps, a highlight bar moved by the cursor and paging keys, the space bar, the mouse
// and a scroll bar in the last inner column, and the number of the highlighted entry for the
// owner. The list never copies or releases the array.
#pragma once

#include <cstdint>

#include "controls/list_window.h"
#include "platform/pc.h"
#include "text/short_string.h"

namespace controls {

class PickList : public ListWindow {
 public:
  PickList(uint8_t column, uint8_t row, uint8_t width, uint8_t height, text::TextView title);

  // The title, the rows and the scroll bar; any state but Focused hides the bar.
  void Draw(DrawState state) override;
  // Takes the focus: the bar shows when the entries fill the window, and a click on a row moves
  // the highlight there.
  FormAction Select(KeyCode key, uint8_t column, uint8_t row) override;
  // Moves the highlight by key, click and scroll bar; Enter and a double click give ChoiceAction.
  FormAction HandleKey(KeyCode key, uint8_t column, uint8_t row) override;
  // Hides the bar, shows the highlight as inactive and never refuses.
  bool Leave() override;
  // The entries belong to the owner and are not released.
  ~PickList() override = default;

  // Fixed by the toolkit's design (controls/README.md): its virtual operations after ListWindow's,
  // in this order. Told the entry on the highlight's row whenever that row is drawn; the base does
  // nothing.
  virtual void CurrentShown(int16_t entry);
  // The answer to Enter and a double click: the base's ActionNext moves a form on and ends
  // RunAlone.
  virtual FormAction ChoiceAction(KeyCode key, uint8_t column, uint8_t row);
  // The text of entry n (1-based), cut or padded to the text width; blank outside 1 .. ItemCount.
  virtual text::String ItemText(int16_t entry);

  // Entry n lies (n - 1) * (entryLength + 1) bytes after `items`: a length byte and up to
  // `entryLength` characters. The low 16 bits of `count` are the number of entries.
  void SetItems(pc::FarPtr items, int32_t count, uint8_t entryLength);
  // The highlighted entry, however the last run ended.
  int16_t ChosenIndex() const;

 protected:
  void DrawRow(int16_t row, bool highlighted);
  void DrawRows();
  void ShowScrollBar();
  // The list row (1 .. visible rows) with an entry on screen row `row`, or 0.
  int16_t RowAtLine(uint8_t row) const;
  // RowAtLine, for cells within the inner columns only.
  int16_t RowAtCell(uint8_t column, uint8_t row) const;
  // A left click on the scroll bar becomes the code of the arrow or the track it hit.
  KeyCode ScrollBarCode(KeyCode key, uint8_t column, uint8_t row) const;

  void LineUp();
  void LineDown();
  void PageUp();
  void PageDown();
  void FirstItem();
  void LastItem();
  void SelectAtCell(uint8_t column, uint8_t row);
  void ScrollTo(uint8_t row);

  int16_t TopItem = 1;  // the entry on the first row
  int16_t ItemCount = 0;
  bool ItemsSet = false;  // no row is drawn before SetItems
  bool ScrollBarShown = false;
  int16_t CurrentRow = 1;  // the highlight's row, 1 .. visible rows
  bool ListActive = false;
  pc::FarPtr Items;
  uint8_t ItemLength = 0;

 private:
  // Undraws the highlight, moves it to `row` and draws it there.
  void MoveBarTo(int16_t row);
  // Every row drawn anew from entry `top`, the highlight on `row`.
  void ShowPage(int16_t top, int16_t row);
  // The entry that the last visible row stands for, whether or not the list has it.
  int LastRowEntry() const;
  // The characters of an entry's text: the inner width less the scroll bar column and a space.
  uint8_t TextWidth() const;
};

}  // namespace controls
