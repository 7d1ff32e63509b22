// Copies between an off-screen TextScreen and the display: the save of the whole display with
// its cursor and MainScreen's window, the restore, and the block copy under it. Full-width
// screens move in one run of cells; only a screen of another width is copied row by row.
#include <cstdint>

#include "platform/pc.h"
#include "screen/display_info.h"
#include "screen/pointer_hidden.h"
#include "screen/screen_kit.h"
#include "screen/text_screen.h"

namespace screen {

namespace {

uint8_t Smaller(uint8_t a, uint8_t b) {
  return a < b ? a : b;
}

}  // namespace

// The old buffer goes back to the heap first, so that a new save fits where the old one was;
// too little heap for the new one ends the program with ScreenError(1).
void TextScreen::SaveDisplay() {
  ReleaseBuffer();
  AllocateBuffer(MainDisplay->Columns(), MainDisplay->Rows());

  PointerHidden hidden;
  writer_->CopyFromDisplay(MainDisplay->VideoBase(), buffer_, uint16_t(depth_ * width_));
  // The cursor of this moment, before SetWindow below moves it to the window's corner.
  ReadHardwareCursor();
  Rect window = MainScreen->GetWindow();
  SetWindow(window.left, window.top, window.right, window.bottom);
}

void TextScreen::ShowOnDisplay() {
  PointerHidden hidden;
  const uint8_t columns = MainDisplay->Columns();
  const uint8_t rows = MainDisplay->Rows();
  // A screen of the display's width is one run of cells, one of fewer rows only as far as it
  // reaches; one of another width is copied row by row, cut to the smaller of the two sizes.
  if (columns == width_) {
    writer_->CopyToDisplay(buffer_, MainDisplay->VideoBase(),
                           uint16_t(Smaller(rows, depth_) * width_));
  } else {
    CopyBlockToDisplay(1, 1, columns, rows, 1, 1);
  }
  MainScreen->MoveCursorTo(CursorX(), CursorY());
  MainScreen->SetCursorShape(cursorTop_, cursorBottom_);
  Rect window = GetWindow();
  MainScreen->SetWindow(window.left, window.top, window.right, window.bottom);
}

// The target side is not clipped: callers place the whole rectangle on the display.
void TextScreen::CopyBlockToDisplay(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                                    uint8_t targetColumn, uint8_t targetRow) {
  right = Smaller(right, width_);
  bottom = Smaller(bottom, depth_);
  if (right < left) return;  // nothing of the rectangle lies in the buffer
  const auto cellsPerRow = uint16_t(right - left + 1);
  const uint8_t columns = MainDisplay->Columns();
  const pc::FarPtr video = MainDisplay->VideoBase();

  PointerHidden hidden;
  for (int row = top; row <= bottom; ++row) {
    auto source = uint16_t(((row - 1) * width_ + (left - 1)) * 2);
    auto target = uint16_t(((targetRow + row - top - 1) * columns + (targetColumn - 1)) * 2);
    writer_->CopyToDisplay(buffer_ + source, video + target, cellsPerRow);
  }
}

}  // namespace screen
