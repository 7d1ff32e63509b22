#include "controls/pick_list.h"

#include "screen/screen_kit.h"
#include "text/cp866_literal.h"

namespace controls {

using text::operator""_cp866;

PickList::PickList(uint8_t column, uint8_t row, uint8_t width, uint8_t height, text::TextView title)
    : ListWindow(column, row, width, height, title) {}

void PickList::Draw(DrawState state) {
  DrawFrame(state);
  DrawRows();
  if (state != Focused) ScrollBarShown = false;
  ShowScrollBar();
}

// The bar is shown also when the entries exactly fill the window.
FormAction PickList::Select(KeyCode key, uint8_t column, uint8_t row) {
  ScrollBarShown = VisibleRows() <= ItemCount;
  ListActive = true;
  Draw(Focused);
  DrawLabel(Focused);
  ShowMessage();
  bool onScrollBar = ScrollBarShown && column == innerRight_;
  if ((key == input::MouseLeft || key == input::MouseLeftDouble) && !onScrollBar) {
    int16_t clicked = RowAtLine(row);
    if (clicked > 0) MoveBarTo(clicked);
  }
  return ActionNone;
}

// A double click chooses the entry already highlighted, not the one under the pointer.
FormAction PickList::HandleKey(KeyCode key, uint8_t column, uint8_t row) {
  key = ScrollBarCode(key, column, row);
  FormAction action = ActionNone;
  switch (key) {
    case input::ScrollTopArrowCode:
    case input::KeyUp:
      LineUp();
      break;
    case input::KeySpace:
    case input::ScrollBottomArrowCode:
    case input::KeyDown:
      LineDown();
      break;
    case input::MouseLeft:
      SelectAtCell(column, row);
      break;
    case input::KeyPgDn:
      PageDown();
      break;
    case input::KeyPgUp:
      PageUp();
      break;
    case input::KeyEnd:
      LastItem();
      break;
    case input::KeyHome:
      FirstItem();
      break;
    case input::ScrollTrackCode:
      // The track's first and last rows jump to the ends; the rows between scroll in proportion.
      if (row == innerTop_ + 1) {
        FirstItem();
      } else if (row == innerBottom_ - 1) {
        LastItem();
      } else {
        ScrollTo(row);
      }
      break;
    case input::KeyEnter:
    case input::MouseLeftDouble:
      action = ChoiceAction(key, column, row);
      break;
    default:
      break;
  }
  ShowScrollBar();
  return action;
}

bool PickList::Leave() {
  ScrollBarShown = false;
  ListActive = false;
  return LabelledField::Leave();
}

void PickList::CurrentShown(int16_t) {}

FormAction PickList::ChoiceAction(KeyCode, uint8_t, uint8_t) {
  return ActionNext;
}

text::String PickList::ItemText(int16_t entry) {
  text::String text;
  if (entry >= 1 && entry <= ItemCount) {
    // A normalised address keeps every entry inside one segment, wherever the array lies.
    uint32_t linear = pc::Linear(Items) + uint32_t(entry - 1) * (ItemLength + 1u);
    pc::FarPtr at = pc::MakeFar(uint16_t(linear >> 4), uint16_t(linear & 0xF));
    // A length byte beyond the entry's size would read into the next entry: cut it there.
    uint8_t length = pc::PeekByte(at);
    if (length > ItemLength) length = ItemLength;
    for (uint8_t i = 1; i <= length; ++i)
      text.Append(pc::PeekByte(at + i));
  }
  FitWidth(text, TextWidth());
  return text;
}

void PickList::SetItems(pc::FarPtr items, int32_t count, uint8_t entryLength) {
  Items = items;
  ItemCount = int16_t(count);
  ItemLength = entryLength;
  ItemsSet = true;
}

int16_t PickList::ChosenIndex() const {
  return int16_t(TopItem + CurrentRow - 1);
}

// The highlighted row is drawn in the focused colours; while the list is not active its text
// takes the second pick colour, so the choice stays visible.
void PickList::DrawRow(int16_t row, bool highlighted) {
  if (!ItemsSet) return;
  const ColourGroup& pick = MainFieldStyle->PickColours();
  ColourGroup inactive = {{pick.At(1), pick.At(2), pick.At(2), pick.At(4)}};
  int16_t entry = int16_t(TopItem + row - 1);
  text::String line = ItemText(entry);
  WriteLine(uint8_t(row), line, uint8_t(innerRight_ - innerLeft_), ListActive ? pick : inactive,
            highlighted, 0);
  if (row == CurrentRow) CurrentShown(entry);
}

void PickList::DrawRows() {
  for (int16_t row = 1; row <= VisibleRows(); ++row)
    DrawRow(row, row == CurrentRow);
}

// The bar, or the blank column in its place, in the normal label colour.
void PickList::ShowScrollBar() {
  CellAttr hot = 0;
  CellAttr normal = 0;
  PickColours(MainFieldStyle->LabelColours(), MainFieldStyle->EntryColours(), Normal, hot, normal);
  screen::TextScreen& screen = screen::MainScreen.Get();
  if (ScrollBarShown) {
    screen.DrawScrollBar(uint8_t(innerRight_), uint8_t(innerTop_), uint8_t(innerBottom_), normal,
                         ChosenIndex(), ItemCount);
  } else {
    for (int16_t line = 0; line < VisibleRows(); ++line)
      screen.WriteAt(uint8_t(innerRight_), uint8_t(innerTop_ + line), normal, " "_cp866);
  }
}

// The rows that show an entry: at most the visible rows, fewer on the last page.
int16_t PickList::RowAtLine(uint8_t row) const {
  int filled = ItemCount - TopItem + 1;
  return LineAt(row, filled < VisibleRows() ? filled : VisibleRows());
}

int16_t PickList::RowAtCell(uint8_t column, uint8_t row) const {
  return IsInnerColumn(column) ? RowAtLine(row) : 0;
}

KeyCode PickList::ScrollBarCode(KeyCode key, uint8_t column, uint8_t row) const {
  if (key != input::MouseLeft || !ScrollBarShown || column != innerRight_) return key;
  if (row == innerBottom_) return input::ScrollBottomArrowCode;
  if (row == innerTop_) return input::ScrollTopArrowCode;
  if (row > innerTop_ && row < innerBottom_) return input::ScrollTrackCode;
  return key;
}

// Movements. A movement at either end of the list does nothing.

void PickList::MoveBarTo(int16_t row) {
  DrawRow(CurrentRow, false);
  CurrentRow = row;
  DrawRow(row, true);
}

void PickList::ShowPage(int16_t top, int16_t row) {
  TopItem = top;
  CurrentRow = row;
  DrawRows();
}

void PickList::LineUp() {
  if (CurrentRow != 1) {
    MoveBarTo(int16_t(CurrentRow - 1));
  } else if (TopItem > 1) {
    ShowPage(int16_t(TopItem - 1), 1);
  }
}

void PickList::LineDown() {
  if (ChosenIndex() >= ItemCount) return;
  if (CurrentRow < VisibleRows()) {
    MoveBarTo(int16_t(CurrentRow + 1));
  } else {
    ShowPage(int16_t(TopItem + 1), CurrentRow);
  }
}

// The bar keeps its row while the page moves.
void PickList::PageUp() {
  if (TopItem > 1) {
    int16_t top = int16_t(TopItem - VisibleRows());
    ShowPage(top < 1 ? 1 : top, CurrentRow);
  } else if (CurrentRow != 1) {
    MoveBarTo(1);
  }
}

// The last page may show blank rows below the last entry; on it the bar goes to the last entry.
void PickList::PageDown() {
  if (LastRowEntry() < ItemCount) {
    ShowPage(int16_t(TopItem + VisibleRows()), 1);
  } else if (ChosenIndex() < ItemCount) {
    LastItem();
  }
}

void PickList::FirstItem() {
  if (TopItem != 1 || CurrentRow != 1) ShowPage(1, 1);
}

// An empty list has no last entry to move the bar to.
void PickList::LastItem() {
  if (ItemCount < 1) return;
  if (LastRowEntry() >= ItemCount) {
    MoveBarTo(int16_t(ItemCount - TopItem + 1));
  } else {
    ShowPage(int16_t(ItemCount - VisibleRows() + 1), VisibleRows());
  }
}

void PickList::SelectAtCell(uint8_t column, uint8_t row) {
  int16_t clicked = RowAtCell(column, row);
  if (clicked != 0 && clicked != CurrentRow) MoveBarTo(clicked);
}

// The track row's share of the list. The product is taken in 32 bits so that a long list does
// not overflow it; the track's own first and last rows never come here.
void PickList::ScrollTo(uint8_t row) {
  int16_t span = int16_t(innerBottom_ - innerTop_ - 1);
  int16_t step = int16_t(row - innerTop_);
  if (step + TopItem > ItemCount) return;
  int16_t target = int16_t(int32_t(step) * ItemCount / span);
  if (VisibleRows() >= ItemCount) {
    MoveBarTo(target);
  } else {
    ShowPage(target, 1);
  }
}

int PickList::LastRowEntry() const {
  return TopItem + VisibleRows() - 1;
}

uint8_t PickList::TextWidth() const {
  int16_t width = int16_t(innerRight_ - innerLeft_ - 1);
  return width > 0 ? uint8_t(width) : 0;
}

}  // namespace controls
