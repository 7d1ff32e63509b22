// The cursor of a TextScreen. On the display-bound screen it is the hardware cursor, placed
// relative to the console window; any other screen only remembers position and shape, for the
// time it is shown on the display. The hardware cursor is read on the active page.
#include "platform/bios_calls.h"
#include "screen/display_info.h"
#include "screen/text_screen.h"

namespace screen {

namespace {

constexpr uint16_t CursorOff = 0x2000;
constexpr uint8_t ShapeLineBits = 0x0F;
constexpr uint8_t MdaCellHeight = 14;
constexpr uint8_t CgaCellHeight = 8;

}  // namespace

void TextScreen::MoveCursorTo(uint8_t column, uint8_t row) {
  cursorColumn_ = column;
  cursorRow_ = row;
  if (active_) writer_->ConsoleMoveCursor(column, row);
}

uint8_t TextScreen::CursorX() {
  return active_ ? writer_->ConsoleCursorX() : cursorColumn_;
}

uint8_t TextScreen::CursorY() {
  return active_ ? writer_->ConsoleCursorY() : cursorRow_;
}

void TextScreen::SetCursorShape(uint8_t top, uint8_t bottom) {
  cursorTop_ = top;
  cursorBottom_ = bottom;
  if (!active_) return;
  bios::SetCursorShape(top == 0 && bottom == 0 ? CursorOff : uint16_t(top << 8 | bottom));
}

void TextScreen::CursorHalf() {
  uint16_t height = CursorCellHeight();
  SetCursorShape(uint8_t(height / 2), uint8_t(height - 1));
}

void TextScreen::CursorNormal() {
  uint16_t height = CursorCellHeight();
  SetCursorShape(uint8_t(height - 3), uint8_t(height - 2));
}

// The CGA and the EGA with a colour monitor are taken at 8 lines whatever font they use; only
// the display-bound screen asks the BIOS.
uint16_t TextScreen::CursorCellHeight() {
  uint8_t kind = MainDisplay->AdapterKind();
  if (kind == MdaDisplay) return MdaCellHeight;
  if (!active_ || kind == CgaDisplay || kind == EgaColourDisplay) return CgaCellHeight;
  return bios::ReadFontInformation().height;
}

void TextScreen::ReadHardwareCursor() {
  bios::CursorState cursor = bios::ReadCursor(bios::ReadVideoState().page);
  cursorColumn_ = uint8_t(cursor.place.column + 1);
  cursorRow_ = uint8_t(cursor.place.row + 1);
  cursorTop_ = uint8_t(cursor.shapeTop & ShapeLineBits);
  cursorBottom_ = uint8_t(cursor.shapeBottom & ShapeLineBits);
}

}  // namespace screen
