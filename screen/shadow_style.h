// The drop shadow of a box: the corner it falls towards, its colour, and the size of its strips.
#pragma once

#include <cstdint>

#include "screen/cell_attr.h"

namespace screen {

constexpr uint8_t ShadowUpperLeft = 0;
constexpr uint8_t ShadowUpperRight = 1;
constexpr uint8_t ShadowLowerLeft = 2;
constexpr uint8_t ShadowLowerRight = 3;

class ShadowStyle {
 public:
  void SetShadow(uint8_t corner, CellAttr attr, uint8_t character);

  uint8_t Corner = ShadowLowerRight;
  CellAttr Attribute = 0x07;  // light grey on black
  // A space changes only the attributes of the shadow cells; any other code fills them with it.
  uint8_t Character = ' ';
  uint8_t Width = 2;   // columns of the vertical strip
  uint8_t Height = 1;  // rows of the horizontal strip
};

// Paints on MainScreen the shadow of the rectangle: a strip beside it and one across it on the
// corner's side, cut at the display's edges (shadow_style.cpp says where each starts).
void DrawShadow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, const ShadowStyle& style);

// Created on the heap by the screen module's start-up, after MainScrollBarChars.
// Fixed by the toolkit's design (controls/README.md): a global for the whole run.
extern ShadowStyle* MainShadowStyle;

}  // namespace screen
