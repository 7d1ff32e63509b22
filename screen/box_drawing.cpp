// Frames, boxes and scroll bars, drawn with the cell writes of TextScreen. Every write is a
// WriteAt, so a border attribute of 0 draws the frame characters over the attributes already
// there.
#include <cstdint>

#include "screen/frame_style.h"
#include "screen/scroll_bar_chars.h"
#include "screen/shadow_style.h"
#include "screen/text_screen.h"
#include "text/short_string.h"

namespace screen {

namespace {

constexpr uint8_t UpperHalfBlock = 0xDF;  // ▀, the top row of a title bar
constexpr uint8_t Underscore = '_';       // its bottom row

enum class TitleAlign : uint8_t { Left, Centre, Right };
enum class TitleRow : uint8_t { TopEdge, OwnRow, BottomEdge };

// A title without its placement characters, and where they put it.
struct Title {
  TitleAlign align = TitleAlign::Centre;
  TitleRow row = TitleRow::TopEdge;
  text::TextView text;
};

// Up to two leading placement characters, in either order: one of "<" "+" ">" and one of
// "^" "|" "_". A second character of a kind already seen belongs to the title.
Title ParseTitle(text::TextView title) {
  Title parsed;
  bool alignSeen = false;
  bool rowSeen = false;
  uint8_t skipped = 0;
  for (; skipped < 2 && skipped < title.length; ++skipped) {
    uint8_t c = title[skipped];
    if (!alignSeen && (c == '<' || c == '+' || c == '>')) {
      parsed.align = c == '<'   ? TitleAlign::Left
                     : c == '>' ? TitleAlign::Right
                                : TitleAlign::Centre;
      alignSeen = true;
    } else if (!rowSeen && (c == '^' || c == '|' || c == '_')) {
      parsed.row = c == '_'   ? TitleRow::BottomEdge
                   : c == '|' ? TitleRow::OwnRow
                              : TitleRow::TopEdge;
      rowSeen = true;
    } else {
      break;
    }
  }
  parsed.text = {title.data + skipped, uint8_t(title.length - skipped)};
  return parsed;
}

void WriteCell(TextScreen& screen, uint8_t column, uint8_t row, CellAttr attr, uint8_t character) {
  screen.WriteAt(column, row, attr, {&character, 1});
}

// A row of a frame from left to right, in one write: `first`, `middle` in every column between,
// `last`. The box is at least two columns wide.
void WriteFrameRow(TextScreen& screen, uint8_t left, uint8_t right, uint8_t row, CellAttr attr,
                   uint8_t first, uint8_t middle, uint8_t last) {
  uint8_t cells[255];
  auto length = uint8_t(right - left + 1);
  __builtin_memset(cells, middle, length);
  cells[0] = first;
  cells[length - 1] = last;
  screen.WriteAt(left, row, attr, {cells, length});
}

void PlaceTitle(TextScreen& screen, uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                CellAttr border, CellAttr titleAttr, const FrameChars& frame,
                text::TextView title) {
  Title parsed = ParseTitle(title);
  // A row of its own only when the box has a row between its edges; else the top edge.
  if (parsed.row == TitleRow::OwnRow && bottom - top <= 1) parsed.row = TitleRow::TopEdge;
  bool ownRow = parsed.row == TitleRow::OwnRow;

  uint8_t row = ownRow ? uint8_t(top + 1) : parsed.row == TitleRow::BottomEdge ? bottom : top;
  if (ownRow) {
    WriteFrameRow(screen, left, right, uint8_t(top + 2), border, frame.leftTee, frame.top,
                  frame.rightTee);
  }

  // On an edge the title leaves a frame character at each end besides the corners.
  int room = ownRow ? right - left - 1 : right - left - 3;
  if (room <= 0) return;
  if (parsed.text.length > room) parsed.text.length = uint8_t(room);
  text::TextView cut = parsed.text;

  switch (parsed.align) {
    case TitleAlign::Left:
      screen.WriteAt(uint8_t(left + 1), row, titleAttr, cut);
      break;
    case TitleAlign::Right:
      screen.WriteRight(uint8_t(right - 1), row, titleAttr, cut);
      break;
    case TitleAlign::Centre:
      if (parsed.row == TitleRow::TopEdge) {
        screen.WriteBetween(uint8_t(left + 1), uint8_t(right - 1), row, titleAttr, cut);
      } else {
        screen.WriteBetween(left, right, row, titleAttr, cut);
      }
      break;
  }
}

// The thumb's row within a track of `rows` rows: (rows × position) div total, for
// 0 < position <= total. The product passes 32 bits once position reaches some eight
// million, so it is taken a row at a time: the running remainder stays below total and every
// sum below 2 × total, which fits in 32 bits unsigned.
uint8_t ThumbOffset(uint8_t rows, int32_t position, int32_t total) {
  uint32_t step = uint32_t(position);
  uint32_t divisor = uint32_t(total);
  uint32_t remainder = 0;
  uint8_t offset = 0;
  for (uint8_t i = 0; i < rows; ++i) {
    remainder += step;
    if (remainder >= divisor) {
      remainder -= divisor;
      ++offset;
    }
  }
  if (position == total) offset = uint8_t(rows - 1);
  if (position == 1) offset = 0;
  return offset;
}

// A box narrower than two columns or with its bottom above its top draws nothing, frame, fill
// or shadow: its edges would have a negative length, and nothing of it may land outside its
// rectangle.
bool IsDrawable(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
  return right > left && bottom >= top;
}

}  // namespace

void TextScreen::DrawFramedBox(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                               CellAttr border, CellAttr titleAttr, CellAttr fillAttr,
                               FrameStyle style, bool fill, text::TextView title) {
  if (!IsDrawable(left, top, right, bottom)) return;
  uint8_t inner = uint8_t(right - left - 1);

  if (style == TitleBarFrame) {
    FillArea(left, top, right, bottom, fillAttr, ' ');
    WriteFrameRow(*this, left, right, top, border, UpperHalfBlock, UpperHalfBlock, UpperHalfBlock);
    WriteFrameRow(*this, left, right, uint8_t(top + 2), border, Underscore, Underscore, Underscore);
    WriteBetween(left, right, uint8_t(top + 1), titleAttr, title);
    return;
  }

  FrameChars frame = FrameCharsOf(style);
  WriteFrameRow(*this, left, right, top, border, frame.topLeft, frame.top, frame.topRight);
  for (int row = top + 1; row < bottom; ++row) {
    WriteCell(*this, left, uint8_t(row), border, frame.left);
    WriteCell(*this, right, uint8_t(row), border, frame.right);
  }
  if (fill && inner > 0 && bottom - top >= 2) {
    FillArea(uint8_t(left + 1), uint8_t(top + 1), uint8_t(right - 1), uint8_t(bottom - 1), fillAttr,
             ' ');
  }
  WriteFrameRow(*this, left, right, bottom, border, frame.bottomLeft, frame.bottom,
                frame.bottomRight);

  if (!title.IsEmpty())
    PlaceTitle(*this, left, top, right, bottom, border, titleAttr, frame, title);
}

void TextScreen::DrawBox(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, CellAttr attr,
                         FrameStyle style) {
  DrawFramedBox(left, top, right, bottom, attr, attr, attr, style, false, {});
}

void TextScreen::DrawShadowedBox(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                                 CellAttr attr, FrameStyle style) {
  if (!IsDrawable(left, top, right, bottom)) return;
  DrawFramedBox(left, top, right, bottom, attr, attr, attr, style, true, {});
  DrawShadow(left, top, right, bottom, *MainShadowStyle);
}

void TextScreen::DrawScrollBar(uint8_t column, uint8_t top, uint8_t bottom, CellAttr attr,
                               int32_t position, int32_t total) {
  const ScrollBarChars& chars = *MainScrollBarChars;
  WriteCell(*this, column, top, attr, chars.UpArrow());
  WriteCell(*this, column, bottom, attr, chars.DownArrow());
  for (int row = top + 1; row < bottom; ++row)
    WriteCell(*this, column, uint8_t(row), attr, chars.Track());

  if (position <= 0 || total < position) return;
  int rows = bottom - top - 1;
  if (rows <= 0) return;
  uint8_t offset = ThumbOffset(uint8_t(rows), position, total);
  WriteCell(*this, column, uint8_t(top + 1 + offset), attr, chars.Thumb());
}

}  // namespace screen
