// The drop shadow: two strips cut at the display's edges, one beside the box on the corner's
// side, as wide as the style's width, and one across the box's top or bottom, as tall as its
// height. The strip beside starts h rows in from the box's end away from the corner, the one
// across w columns in from the box's side away from the corner; on the left the strip beside
// takes the corner's square, on the right the one across. For a box at least w columns wide and
// h rows tall the two make the box's rectangle shifted towards the corner, minus the box itself;
// beside a narrower box the strip beside still starts at the box's edge, and below (or above) a
// shorter one the strip across does.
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

// Row by row, each row one run: where both strips reach a row, they meet. Signed, so that a
// row or column beyond an edge of the display is skipped rather than wrapped round.
void DrawShadow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                const ShadowStyle& style) {
  if (style.Corner > ShadowLowerRight) return;  // no such corner: no shadow
  const bool toRight = style.Corner == ShadowUpperRight || style.Corner == ShadowLowerRight;
  const bool below = style.Corner == ShadowLowerLeft || style.Corner == ShadowLowerRight;
  const int dx = toRight ? style.Width : -style.Width;
  const int dy = below ? style.Height : -style.Height;
  const int lastColumn = MainScreen->Width();
  const int lastRow = MainScreen->Depth();
  const int shiftedTop = top + dy;
  const int shiftedBottom = bottom + dy;
  // The shifted rows, and on the box's side of them the rows of the strip across, which starts
  // next to the box.
  int firstRow = shiftedTop;
  int endRow = shiftedBottom;
  if (below) {
    if (firstRow > bottom + 1) firstRow = bottom + 1;
  } else if (endRow < top - 1) {
    endRow = top - 1;
  }
  PointerHidden hidden;  // once for the whole shadow, not for every row
  for (int row = firstRow; row <= endRow; ++row) {
    if (row < 1 || row > lastRow) continue;
    int first = left + dx;  // the shifted columns
    int last = right + dx;
    if (row >= top && row <= bottom) {  // the strip beside alone, from the box's edge
      if (toRight) {
        first = right + 1;
      } else {
        last = left - 1;
      }
    } else if (!toRight) {
      // The strip across, from the box's left, joined on the shifted rows by the strip beside.
      if (row < shiftedTop || row > shiftedBottom) {
        first = left;
      } else if (last < left - 1) {
        last = left - 1;
      }
    }
    if (first < 1) first = 1;
    if (last > lastColumn) last = lastColumn;
    if (first <= last) PaintRun(uint8_t(first), uint8_t(last), uint8_t(row), style);
  }
}

}  // namespace screen
