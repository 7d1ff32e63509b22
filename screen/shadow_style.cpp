// The drop shadow: the box's rectangle shifted by the strips' width and height towards the
// shadow's corner, minus the box itself, cut at the display's edges.
#include "screen/shadow_style.h"

#include <cstdint>

#include "screen/pointer_hidden.h"
#include "screen/screen_kit.h"

namespace screen {

ShadowStyle* MainShadowStyle = nullptr;

void ShadowStyle::SetShadow(uint8_t corner, CellAttr attr, uint8_t character) {
  Corner = corner;
  Attribute = attr;
  Character = character;
}

namespace {

// A space keeps the characters underneath readable through the shadow.
void PaintRun(uint8_t first, uint8_t last, uint8_t row, const ShadowStyle& style) {
  if (style.Character == ' ') {
    MainScreen->PaintAttr(first, row, last, row, style.Attribute);
  } else {
    MainScreen->FillArea(first, row, last, row, style.Attribute, style.Character);
  }
}

}  // namespace

// Row by row: each row of the shifted rectangle on the display, less the columns of the box on
// the rows that it shares with the box. Signed, so that a row or column beyond an edge of the
// display is skipped rather than wrapped round.
void DrawShadow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                const ShadowStyle& style) {
  if (style.Corner > ShadowLowerRight) return;  // no such corner: no shadow
  const bool toRight = style.Corner == ShadowUpperRight || style.Corner == ShadowLowerRight;
  const bool below = style.Corner == ShadowLowerLeft || style.Corner == ShadowLowerRight;
  const int dx = toRight ? style.Width : -style.Width;
  const int dy = below ? style.Height : -style.Height;
  const int lastColumn = MainScreen->Width();
  const int lastRow = MainScreen->Depth();
  PointerHidden hidden;  // once for the whole shadow, not for every row
  for (int row = top + dy; row <= bottom + dy; ++row) {
    if (row < 1 || row > lastRow) continue;
    int first = left + dx;
    int last = right + dx;
    if (row >= top && row <= bottom) {
      if (toRight && first <= right) first = right + 1;
      if (!toRight && last >= left) last = left - 1;
    }
    if (first < 1) first = 1;
    if (last > lastColumn) last = lastColumn;
    if (first <= last) PaintRun(uint8_t(first), uint8_t(last), uint8_t(row), style);
  }
}

}  // namespace screen
