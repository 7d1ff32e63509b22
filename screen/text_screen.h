// A grid of character cells: the display itself (text-mode video memory) or an off-screen buffer
// of the same layout on the heap. Everything the program draws goes through one of these.
//
// Coordinates are 1-based, column first, relative to the screen's window while the window is on.
// Drawing reports no errors; keeping coordinates in range is the caller's concern, and writes
// that run past the buffer stop at its end. A write that may touch the mouse pointer's cell hides
// the pointer for the write.
#pragma once

#include <cstdint>

#include "platform/pc.h"
#include "screen/cell_attr.h"
#include "screen/cell_writer.h"
#include "text/short_string.h"

namespace screen {

using FrameStyle = uint8_t;

class TextScreen {
 public:
  static constexpr uint8_t DefaultHighlightMark = '~';

  // No buffer, both flags off; the whole display becomes the console window, cursor at (1, 1).
  TextScreen();
  // Releases the buffer and the writer unless the screen is the display.
  ~TextScreen();
  TextScreen(const TextScreen&) = delete;
  TextScreen& operator=(const TextScreen&) = delete;

  // Width and depth 0: the screen becomes the display. Otherwise an off-screen buffer, cleared
  // to spaces in `attr`. Too little heap ends the program with ScreenError(1).
  void Setup(uint8_t width, uint8_t depth, CellAttr attr);

  // Cell writes. Attribute 0 in WriteAt keeps the cells' attributes.
  void WriteAt(uint8_t column, uint8_t row, CellAttr attr, text::TextView s);
  void WriteChars(uint8_t column, uint8_t row, text::TextView s);
  // The pieces between HighlightMark characters alternate between the normal attribute (first)
  // and the highlight attribute; the marks are not shown.
  void WriteHighlighted(uint8_t column, uint8_t row, CellAttr highlight, CellAttr normal,
                        text::TextView s);
  void WriteCentred(uint8_t row, CellAttr attr, text::TextView s);
  void WriteBetween(uint8_t leftColumn, uint8_t rightColumn, uint8_t row, CellAttr attr,
                    text::TextView s);
  void WriteRight(uint8_t column, uint8_t row, CellAttr attr, text::TextView s);  // ends there
  void WriteDown(uint8_t column, uint8_t row, CellAttr attr, text::TextView s);
  void PaintAttr(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, CellAttr attr);
  // Attribute 0 is black on black here.
  void FillArea(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, CellAttr attr,
                uint8_t character);
  void Clear(CellAttr attr, uint8_t character);

  // Always reads the display, whichever screen it is asked of.
  void ReadCell(uint8_t column, uint8_t row, CellAttr& attr, uint8_t& character);
  CellAttr ReadAttr(uint8_t column, uint8_t row);

  // The cursor: the hardware cursor on the display-bound screen, a remembered one elsewhere.
  void MoveCursorTo(uint8_t column, uint8_t row);
  uint8_t CursorX();
  uint8_t CursorY();
  void SetCursorShape(uint8_t top, uint8_t bottom);  // (0, 0) turns the cursor off
  void CursorHalf();
  void CursorNormal();
  uint16_t CursorCellHeight();
  void ReadHardwareCursor();
  uint8_t CursorTop() const { return cursorTop_; }
  uint8_t CursorBottom() const { return cursorBottom_; }

  void SetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom);
  void ResetWindow();
  Rect GetWindow() const { return writer_->GetWindow(); }  // whether on or off

  uint8_t HighlightMark() const { return highlightMark_; }
  uint8_t Width() const { return width_; }
  uint8_t Depth() const;  // the display's rows for the display-bound screen
  pc::FarPtr Buffer() const { return buffer_; }

  // Frames, boxes and scroll bars (box_drawing.cpp).
  void DrawFramedBox(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, CellAttr border,
                     CellAttr titleAttr, CellAttr fillAttr, FrameStyle style, bool fill,
                     text::TextView title);
  void DrawBox(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, CellAttr attr,
               FrameStyle style);
  void DrawShadowedBox(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, CellAttr attr,
                       FrameStyle style);
  void DrawScrollBar(uint8_t column, uint8_t top, uint8_t bottom, CellAttr attr, int32_t position,
                     int32_t total);

  // Copies between this screen and the display (display_copy.cpp).
  void SaveDisplay();
  void ShowOnDisplay();
  void CopyBlockToDisplay(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                          uint8_t targetColumn, uint8_t targetRow);

 private:
  uint16_t BufferBytes() const;
  // ScreenError(1) when the heap has no block for width x depth cells; otherwise the screen
  // takes that size and a new heap buffer of it, which the writer gets with its cell count.
  void AllocateBuffer(uint8_t width, uint8_t depth);
  // Gives an off-screen buffer back to the heap; the writer is left with no buffer.
  void ReleaseBuffer();
  // The pointer hidden for a write that may touch the cells from (x, y) to (x + length, y).
  void PutWithPointerHidden(uint8_t column, uint8_t row, CellAttr attr, text::TextView s,
                            bool withAttr);

  uint8_t width_ = 0;
  uint8_t depth_ = 0;
  pc::FarPtr buffer_;
  uint8_t* block_ = nullptr;  // the heap block behind buffer_ while off-screen
  uint8_t cursorColumn_ = 1;
  uint8_t cursorRow_ = 1;
  uint8_t cursorTop_ = 0;
  uint8_t cursorBottom_ = 0;
  CellWriter* writer_ = nullptr;  // owned
  uint8_t highlightMark_ = DefaultHighlightMark;
  bool followsDisplay_ = false;
  bool active_ = false;
};

}  // namespace screen
