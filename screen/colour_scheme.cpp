#include "screen/colour_scheme.h"

#include <cstddef>

#include "runtime/heap.h"
#include "screen/display_info.h"

namespace screen {

ColourScheme* MainColourScheme = nullptr;

namespace {

constexpr uint8_t ColourCount = 12;
constexpr uint8_t KeyCount = 8;
constexpr uint8_t MarkCharCount = 4;

// The values that differ between colour and monochrome displays.
struct SchemeColumn {
  CellAttr colours[ColourCount];
  uint8_t markChars[MarkCharCount];
};

constexpr SchemeColumn ColourColumn = {
    {0x4C, 0x4F, 0x4E, 0x43, 0x17, 0x1E, 0x1B, 0x4E, 0x4F, 0x1E, 0x1F, 0x17},
    {0x00, 0x00, 0xFB, 0x20},
};

// A monochrome monitor shows only these attributes faithfully; the pointers stand in for the
// marks that colour alone gives on a colour display.
constexpr SchemeColumn MonochromeColumn = {
    {0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x07, 0x0F, 0x0F, 0x70, 0x08},
    {0x10, 0x11, 0xFB, 0x20},
};

// The same on both: Ctrl+F5, Alt+F5, F5, F10, Esc, space, Alt+T, Alt+U.
constexpr uint16_t Keys[KeyCount] = {354, 364, 319, 324, 27, 32, 276, 278};

// The record splits colours and keys into runs; each run is filled from its place in the table.
template <class T, std::size_t N>
void CopyInto(T (&to)[N], const T* from) {
  for (std::size_t i = 0; i < N; ++i)
    to[i] = from[i];
}

}  // namespace

ColourScheme::ColourScheme() {
  const SchemeColumn& column = MainDisplay->IsColour() ? ColourColumn : MonochromeColumn;
  CopyInto(colours1To4_, column.colours);
  CopyInto(colours5To12_, column.colours + 4);
  CopyInto(keys1To3_, Keys);
  CopyInto(keys4To8_, Keys + 3);
  SetMarkChars(column.markChars[0], column.markChars[1], column.markChars[2], column.markChars[3]);
}

void ColourScheme::SetSchemeColours(CellAttr a, CellAttr b, CellAttr c, CellAttr d) {
  colours1To4_[0] = a;
  colours1To4_[1] = b;
  colours1To4_[3] = c;
  colours1To4_[2] = d;
}

void ColourScheme::SetMarkChars(uint8_t first, uint8_t second, uint8_t third, uint8_t fourth) {
  markChars_[0] = first;
  markChars_[1] = second;
  markChars_[2] = third;
  markChars_[3] = fourth;
}

CellAttr ColourScheme::Colour(uint8_t number) const {
  return number <= 4 ? colours1To4_[number - 1] : colours5To12_[number - 5];
}

uint16_t ColourScheme::Key(uint8_t number) const {
  return number <= 3 ? keys1To3_[number - 1] : keys4To8_[number - 4];
}

uint8_t ColourScheme::MarkChar(uint8_t number) const {
  return markChars_[number - 1];
}

void StartColourScheme() {
  MainColourScheme = runtime::New<ColourScheme>();
}

}  // namespace screen
