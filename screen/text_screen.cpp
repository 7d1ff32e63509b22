// The screen object: binding to the display or to a heap buffer, and the cell writes. The cursor
// operations are in text_screen_cursor.cpp.
//
// Services used while binding to the display:
//   INT 21h 2B01h CX=4445h DX=5351h  DESQview's installation check: AL FFh when none answers
//   INT 10h FEh ES:DI                 under DESQview: ES:DI the program's video shadow buffer
#include "screen/text_screen.h"

#include "input/mouse_input.h"
#include "platform/bios_calls.h"
#include "platform/dos_calls.h"
#include "platform/pc_facts.h"
#include "runtime/heap.h"
#include "screen/display_info.h"
#include "screen/pointer_hidden.h"
#include "screen/screen_error.h"

namespace screen {

namespace {

constexpr uint8_t NoMultitasker = 0xFF;
constexpr uint8_t Space = ' ';
// The largest block the heap hands out.
constexpr uint32_t LargestBlockBytes = 0xFFFF;

// Under a multitasker the address of the program's video shadow buffer, else the video address.
pc::FarPtr ShadowBufferOf(pc::FarPtr video) {
  if (dos::DesqviewCheck() == NoMultitasker) return video;
  return bios::ShadowBuffer(video);
}

uint8_t AtLeastOne(int32_t column) {
  return column < 1 ? 1 : uint8_t(column);
}

}  // namespace

TextScreen::TextScreen() {
  writer_ = runtime::New<CellWriter>();
  writer_->SetBuffer(buffer_, width_, 0);
  writer_->ResetWindow();
}

TextScreen::~TextScreen() {
  if (active_) return;
  ReleaseBuffer();
  runtime::Delete(writer_);
}

void TextScreen::Setup(uint8_t width, uint8_t depth, CellAttr attr) {
  if (width != 0 || depth != 0) {
    AllocateBuffer(width, depth);
    SetWindow(1, 1, width, depth);
    Clear(attr, Space);
    MoveCursorTo(1, 1);
    CursorNormal();
    return;
  }
  width_ = MainDisplay->Columns();
  depth_ = MainDisplay->Rows();
  followsDisplay_ = true;
  buffer_ = MainDisplay->VideoBase();
  writer_->SetBuffer(buffer_, width_, uint16_t(width_ * depth_));
  active_ = true;
  // The writer keeps the video address: every write and copy still goes to video memory, and
  // the multitasker copies it to its window as it would for any program.
  buffer_ = ShadowBufferOf(buffer_);
  ReadHardwareCursor();
  writer_->ResetWindow();
}

uint16_t TextScreen::BufferBytes() const {
  return uint16_t(Depth() * width_ * 2);
}

// Taken in 32 bits: a size the heap could never hold must not wrap round to one it could.
void TextScreen::AllocateBuffer(uint8_t width, uint8_t depth) {
  uint32_t bytes = uint32_t(width) * depth * 2;
  if (bytes > LargestBlockBytes || runtime::LargestFreeBlock() < bytes)
    ScreenError(ErrNoScreenMemory);
  width_ = width;
  depth_ = depth;
  block_ = static_cast<uint8_t*>(runtime::Allocate(uint16_t(bytes)));
  buffer_ = pc::FarAddressOf(block_);
  writer_->SetBuffer(buffer_, width_, uint16_t(width * depth));
}

void TextScreen::ReleaseBuffer() {
  if (block_ == nullptr) return;
  runtime::Release(block_, BufferBytes());
  block_ = nullptr;
  buffer_ = {};
  writer_->SetBuffer(buffer_, width_, 0);
}

uint8_t TextScreen::Depth() const {
  return followsDisplay_ ? MainDisplay->Rows() : depth_;
}

void TextScreen::WriteAt(uint8_t column, uint8_t row, CellAttr attr, text::TextView s) {
  PutWithPointerHidden(column, row, attr, s, attr != 0);
}

void TextScreen::WriteChars(uint8_t column, uint8_t row, text::TextView s) {
  PutWithPointerHidden(column, row, 0, s, false);
}

// The zone reaches one cell past the last character, kept within the 8-bit columns.
void TextScreen::PutWithPointerHidden(uint8_t column, uint8_t row, CellAttr attr, text::TextView s,
                                      bool withAttr) {
  uint8_t x = uint8_t(writer_->WindowLeft() + column - 1);
  uint8_t y = uint8_t(writer_->WindowTop() + row - 1);
  uint8_t zoneEnd = x + s.length > 255 ? 255 : uint8_t(x + s.length);
  bool inZone = input::MainMouse->IsShown() && input::MainMouse->InZone(x, y, zoneEnd, y);
  PointerHidden hidden(inZone);
  if (withAttr) {
    writer_->PutText(column, row, attr, s);
  } else {
    writer_->PutChars(column, row, s);
  }
}

// Each piece goes out as it ends, at a mark or at the end of the text.
void TextScreen::WriteHighlighted(uint8_t column, uint8_t row, CellAttr highlight, CellAttr normal,
                                  text::TextView s) {
  bool highlighted = false;
  uint8_t pieceStart = 0;
  for (uint8_t p = 0;; ++p) {
    bool atEnd = p == s.length;
    if (!atEnd && s[p] != highlightMark_) continue;
    auto length = uint8_t(p - pieceStart);
    if (length > 0)
      WriteAt(column, row, highlighted ? highlight : normal, {s.data + pieceStart, length});
    if (atEnd) return;
    column = uint8_t(column + length);
    highlighted = !highlighted;
    pieceStart = uint8_t(p + 1);
  }
}

void TextScreen::WriteCentred(uint8_t row, CellAttr attr, text::TextView s) {
  Rect window = writer_->GetWindow();
  int32_t width = writer_->WindowOn() ? window.right - window.left + 1 : width_;
  WriteAt(AtLeastOne((width - s.length) / 2), row, attr, s);
}

void TextScreen::WriteBetween(uint8_t leftColumn, uint8_t rightColumn, uint8_t row, CellAttr attr,
                              text::TextView s) {
  int32_t width = rightColumn - leftColumn + 1;
  int32_t x = s.length >= width ? leftColumn : leftColumn + (width - s.length) / 2;
  WriteAt(uint8_t(x), row, attr, s);
}

void TextScreen::WriteRight(uint8_t column, uint8_t row, CellAttr attr, text::TextView s) {
  WriteAt(AtLeastOne(column - s.length + 1), row, attr, s);
}

void TextScreen::WriteDown(uint8_t column, uint8_t row, CellAttr attr, text::TextView s) {
  int32_t rowsLeft = MainDisplay->Rows() + 1 - row;
  int32_t count = s.length < rowsLeft ? s.length : rowsLeft;
  for (int32_t i = 0; i < count; ++i)
    WriteAt(column, uint8_t(row + i), attr, {s.data + i, 1});
}

void TextScreen::PaintAttr(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                           CellAttr attr) {
  PointerHidden hidden;
  for (uint16_t y = top; y <= bottom; ++y)
    writer_->PutAttrRun(left, uint8_t(y), attr, uint16_t(right - left + 1));
}

// Whole cells, so attribute 0 is written as it is; the pointer is hidden once for the area.
void TextScreen::FillArea(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, CellAttr attr,
                          uint8_t character) {
  PointerHidden hidden;
  uint8_t row[255];
  auto length = uint8_t(right - left + 1);
  __builtin_memset(row, character, length);
  for (uint16_t y = top; y <= bottom; ++y)
    writer_->PutText(left, uint8_t(y), attr, {row, length});
}

void TextScreen::Clear(CellAttr attr, uint8_t character) {
  FillArea(1, 1, width_, Depth(), attr, character);
}

// A mouse driver draws its pointer into video memory: the cell is read with the pointer out of
// the way, or the pointer's colours would be taken for the screen's. Hidden whether or not it is
// on the cell, as a fill does: the one read of a button's drawing is not worth the zone's test.
void TextScreen::ReadCell(uint8_t column, uint8_t row, CellAttr& attr, uint8_t& character) {
  uint8_t x = uint8_t(writer_->WindowLeft() + column - 1);
  uint8_t y = uint8_t(writer_->WindowTop() + row - 1);
  PointerHidden hidden;
  uint16_t offset = uint16_t(((y - 1) * MainDisplay->Columns() + (x - 1)) * 2);
  uint16_t cell = pc::PeekWord(MainDisplay->VideoBase() + offset);
  attr = CellAttr(cell >> 8);
  character = uint8_t(cell);
}

CellAttr TextScreen::ReadAttr(uint8_t column, uint8_t row) {
  CellAttr attr = 0;
  uint8_t character = 0;
  ReadCell(column, row, attr, character);
  return attr;
}

void TextScreen::SetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
  writer_->SetWindow(left, top, right, bottom);
}

void TextScreen::ResetWindow() {
  writer_->ResetWindow();
}

}  // namespace screen
