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

void DrawShadow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                const ShadowStyle& style) {
  const int w = style.Width;
  const int h = style.Height;
  const int l = left;
  const int t = top;
  const int r = right;
  const int b = bottom;

  switch (style.Corner) {
    case ShadowUpperLeft: {
      Area all = OnDisplay({l - w, t - h, r, b});
      PaintStrip({all.left, all.top, l - 1, b - h}, style);
      PaintStrip({l, all.top, r - w, t - 1}, style);
      break;
    }
    case ShadowUpperRight: {
      Area all = OnDisplay({l, t - h, r + w, b});
      PaintStrip({l + w, all.top, all.right, t - 1}, style);
      PaintStrip({r + 1, t, all.right, b - h}, style);
      break;
    }
    case ShadowLowerLeft: {
      Area all = OnDisplay({l - w, t, r, b + h});
      PaintStrip({all.left, t + h, l - 1, all.bottom}, style);
      PaintStrip({l, b + 1, r - w, all.bottom}, style);
      break;
    }
    case ShadowLowerRight: {
      Area all = OnDisplay({l, t, r + w, b + h});
      PaintStrip({l + w, b + 1, all.right, all.bottom}, style);
      PaintStrip({r + 1, t + h, all.right, b}, style);
      break;
    }
    default:  // no such corner: no shadow
      break;
  }
}

}  // namespace screen
