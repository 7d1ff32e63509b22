// A record of default colours, keys and mark characters, with one set of values for colour
// displays and one for monochrome ones. The shell sets its first four colours at start; the
// controls take their colours from their own style instead.
#pragma once

#include <cstdint>

#include "screen/cell_attr.h"

namespace screen {

class ColourScheme {
 public:
  ColourScheme();  // the colour or the monochrome column, by MainDisplay->IsColour()

  // colour 1 := a, colour 2 := b, colour 4 := c, colour 3 := d: the third argument goes to
  // colour 4 and the fourth to colour 3.
  void SetSchemeColours(CellAttr a, CellAttr b, CellAttr c, CellAttr d);
  void SetMarkChars(uint8_t first, uint8_t second, uint8_t third, uint8_t fourth);

  // Colour 1 to 12, key 1 to 8 and mark character 1 to 4, numbered as the record numbers them.
  CellAttr Colour(uint8_t number) const;
  uint16_t Key(uint8_t number) const;
  uint8_t MarkChar(uint8_t number) const;

 private:
  CellAttr colours1To4_[4] = {};
  uint16_t keys1To3_[3] = {};
  CellAttr colours5To12_[8] = {};
  uint16_t keys4To8_[5] = {};
  uint8_t markChars_[4] = {};
};

// Created on the heap by StartColourScheme(), right after MainDisplay.
// Fixed by the toolkit's design (controls/README.md): a global for the whole run.
extern ColourScheme* MainColourScheme;
void StartColourScheme();

}  // namespace screen
