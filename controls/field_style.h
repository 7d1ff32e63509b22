// The one record of colours with which every control draws itself, and the initial settings of
// the text entry field. Colour or monochrome values by MainDisplay->IsColour() at construction.
#pragma once

#include <cstdint>

#include "screen/cell_attr.h"

namespace controls {

using screen::CellAttr;

// DrawState: the state in which an item is drawn.
enum DrawState : uint8_t { Focused = 0, Normal = 1, Inactive = 2 };

// Four colours, in this order: normal text when not focused, hot text when not focused, normal
// text when focused, hot text when focused. Hot text is the text between highlight toggles.
struct ColourGroup {
  CellAttr colours[4] = {};

  // The colour at `position`, counted from 1 as in the order above.
  CellAttr At(uint8_t position) const { return colours[position - 1]; }
};

// The seven settings that the text entry field copies at construction, in this order.
struct EntryDefaults {
  uint8_t EntryFillChar = 0xFA;  // ·
  uint8_t EntryCaseMode = 3;     // no conversion
  uint8_t third = 0;             // copied into the field, with no effect there
  uint8_t fourth = 0;            // copied into the field, with no effect there
  uint8_t EntryCursorMode = 2;   // drawing leaves the cursor where it is
  uint8_t EntryInsert = 0;       // overwrite
  uint8_t EntryFlags = 1;        // neither option
};

class FieldStyle {
 public:
  FieldStyle();

  void SetLabelColours(CellAttr a, CellAttr b, CellAttr c, CellAttr d);
  void SetButtonColours(CellAttr a, CellAttr b, CellAttr c, CellAttr d);
  void SetCheckColours(CellAttr a, CellAttr b, CellAttr c, CellAttr d);
  void SetPickColours(CellAttr a, CellAttr b, CellAttr c, CellAttr d);
  void SetEntryColours(CellAttr a, CellAttr b, CellAttr c, CellAttr d);
  void SetMessageColour(CellAttr attr) { messageColour_ = attr; }

  const ColourGroup& LabelColours() const { return label_; }
  const ColourGroup& ButtonColours() const { return button_; }
  const ColourGroup& CheckColours() const { return check_; }
  const ColourGroup& PickColours() const { return pick_; }
  const ColourGroup& EntryColours() const { return entry_; }
  // 0: a message is written in the colours already on the screen.
  CellAttr MessageColour() const { return messageColour_; }
  const EntryDefaults& Defaults() const { return defaults_; }

 private:
  ColourGroup label_;
  ColourGroup button_;
  ColourGroup check_;
  ColourGroup pick_;
  ColourGroup entry_;
  CellAttr messageColour_ = 0;
  EntryDefaults defaults_;
};

// The hot and the normal colour of a group in a state: Focused the fourth and third, Normal the
// second and first, Inactive both the fourth of the entry group.
void PickColours(const ColourGroup& group, const ColourGroup& entry, DrawState state, CellAttr& hot,
                 CellAttr& normal);

// Created on the heap by StartControls(), the controls module's start-up, and never released.
// Fixed by the toolkit's design (controls/README.md): a global for the whole run.
extern FieldStyle* MainFieldStyle;
void StartControls();

}  // namespace controls
