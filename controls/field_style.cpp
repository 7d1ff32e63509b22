/*
 * Holds the colours that the controls share and chooses among them by draw state. The constructor
 * copies one of two constant tables into the five groups, a setter replaces a whole group, and
 * PickColours takes a hot and a normal colour out of one. StartControls needs MainDisplay in place
 * and must run before MainFieldStyle is used.
 */
#include "controls/field_style.h"

#include "runtime/heap.h"
#include "screen/display_info.h"

namespace controls {

FieldStyle* MainFieldStyle = nullptr;

namespace {

struct StyleColours {
  ColourGroup label, button, check, pick, entry;
};

constexpr StyleColours ColourDisplay = {
    {{0x4E, 0x4C, 0x4F, 0x4C}},  // yellow, light red and white on red
    {{0x20, 0x2E, 0x2F, 0x2E}},  // black, yellow and white on green
    {{0x30, 0x3E, 0x3F, 0x3E}},  // black, yellow and white on cyan
    {{0x30, 0x3E, 0x1F, 0x1E}},  // on cyan; white and yellow on blue
    {{0x30, 0x1F, 0x17, 0x47}},  // the last also colours every inactive item
};

// Only normal text without the focus is dim; hot text and all focused text share the bright
// attribute.
constexpr ColourGroup MonochromeGroup = {{0x07, 0x0F, 0x0F, 0x0F}};
constexpr StyleColours MonochromeDisplay = {MonochromeGroup, MonochromeGroup, MonochromeGroup,
                                            MonochromeGroup, MonochromeGroup};

void Set(ColourGroup& group, CellAttr a, CellAttr b, CellAttr c, CellAttr d) {
  group = {{a, b, c, d}};
}

}  // namespace

FieldStyle::FieldStyle() {
  // The display is asked once, here; a later change of mode leaves the groups as they are.
  const StyleColours& colours = screen::MainDisplay->IsColour() ? ColourDisplay : MonochromeDisplay;
  label_ = colours.label;
  button_ = colours.button;
  check_ = colours.check;
  pick_ = colours.pick;
  entry_ = colours.entry;
}

void FieldStyle::SetLabelColours(CellAttr a, CellAttr b, CellAttr c, CellAttr d) {
  Set(label_, a, b, c, d);
}
void FieldStyle::SetButtonColours(CellAttr a, CellAttr b, CellAttr c, CellAttr d) {
  Set(button_, a, b, c, d);
}
void FieldStyle::SetCheckColours(CellAttr a, CellAttr b, CellAttr c, CellAttr d) {
  Set(check_, a, b, c, d);
}
void FieldStyle::SetPickColours(CellAttr a, CellAttr b, CellAttr c, CellAttr d) {
  Set(pick_, a, b, c, d);
}
void FieldStyle::SetEntryColours(CellAttr a, CellAttr b, CellAttr c, CellAttr d) {
  Set(entry_, a, b, c, d);
}

// With the colour table's button group, Focused gives hot 0x2E and normal 0x2F, Normal gives 0x2E
// and 0x20, and Inactive ignores the group and gives 0x47 for both.
void PickColours(const ColourGroup& group, const ColourGroup& entry, DrawState state, CellAttr& hot,
                 CellAttr& normal) {
  switch (state) {
    case Focused:
      hot = group.At(4);
      normal = group.At(3);
      break;
    case Normal:
      hot = group.At(2);
      normal = group.At(1);
      break;
    default:
      hot = normal = entry.At(4);
      break;
  }
}

void StartControls() {
  MainFieldStyle = runtime::New<FieldStyle>();
}

}  // namespace controls
