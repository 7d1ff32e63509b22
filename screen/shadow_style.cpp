// The drop shadow: the box's rectangle shifted by the strips' width and height towards the
// shadow's corner, minus the box itself, cut at the display's edges. It is painted as two strips,
// one beside the box and one above or below it.
#include "screen/shadow_style.h"

#include <cstdint>

#include "screen/screen_kit.h"

namespace screen {

ShadowStyle* MainShadowStyle = nullptr;

void ShadowStyle::SetShadow(uint8_t corner, CellAttr attr, uint8_t character) {
  Corner = corner;
  Attribute = attr;
  Character = character;
}

namespace {

// Signed, so that an area beyond an edge of the display comes out empty rather than wrapped.
struct Area {
  int left;
  int top;
  int right;
  int bottom;
};

void PaintStrip(const Area& strip, const ShadowStyle& style) {
  if (strip.left > strip.right || strip.top > strip.bottom) return;
  auto left = uint8_t(strip.left);
  auto top = uint8_t(strip.top);
  auto right = uint8_t(strip.right);
  auto bottom = uint8_t(strip.bottom);
  // A space keeps the characters underneath readable through the shadow.
  if (style.Character == ' ') {
    MainScreen->PaintAttr(left, top, right, bottom, style.Attribute);
  } else {
    MainScreen->FillArea(left, top, right, bottom, style.Attribute, style.Character);
  }
}

// The bounds of box and shadow together, with their left and top raised to 1 and their right
// and bottom cut at MainScreen's width and depth.
Area OnDisplay(Area bounds) {
  if (bounds.left < 1) bounds.left = 1;
  if (bounds.top < 1) bounds.top = 1;
  if (bounds.right > MainScreen->Width()) bounds.right = MainScreen->Width();
  if (bounds.bottom > MainScreen->Depth()) bounds.bottom = MainScreen->Depth();
  return bounds;
}

}  // namespace

// The two strips of the table of corners, in one form: the corner's side (right or left) and
// row (lower or upper) choose each edge.
void DrawShadow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                const ShadowStyle& style) {
  if (style.Corner > ShadowLowerRight) return;  // no such corner: no shadow
  const bool toRight = style.Corner == ShadowUpperRight || style.Corner == ShadowLowerRight;
  const bool below = style.Corner == ShadowLowerLeft || style.Corner == ShadowLowerRight;
  const int w = style.Width;
  const int h = style.Height;
  const int l = left;
  const int t = top;
  const int r = right;
  const int b = bottom;

  Area all =
      OnDisplay({toRight ? l : l - w, below ? t : t - h, toRight ? r + w : r, below ? b + h : b});
  // Beside the box, from h rows in from its end away from the corner; on the left it takes the
  // corner's square too, up to the bounds' top or bottom.
  int besideTop = below ? t + h : (toRight ? t : all.top);
  int besideBottom = below ? (toRight ? b : all.bottom) : b - h;
  Area beside = {toRight ? r + 1 : all.left, besideTop, toRight ? all.right : l - 1, besideBottom};
  // Above or below the box, from w columns in from its side away from the corner; on the right it
  // takes the corner's square.
  Area across = {toRight ? l + w : l, below ? b + 1 : all.top, toRight ? all.right : r - w,
                 below ? all.bottom : t - 1};
  PaintStrip(beside, style);
  PaintStrip(across, style);
}

}  // namespace screen
