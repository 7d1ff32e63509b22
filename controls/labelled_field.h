// The base of every visible control: a FieldItem with a label drawn to its left, ending two
// columns before the item. The item owns a heap copy of the label.
#pragma once

#include <cstdint>

#include "controls/field_item.h"
#include "text/short_string.h"

namespace controls {

class LabelledField : public FieldItem {
 public:
  LabelledField();  // active, no label
  ~LabelledField() override;

  // Keeps the old label, and reports nothing, when the heap has no block for the copy.
  void SetLabel(text::TextView label);

  bool HitTest(uint8_t column, uint8_t row) override;  // widened over the label
  bool CanFocus() override;
  void DrawLabel(DrawState state) override;
  bool Leave() override;

 protected:
  text::TextView Label() const;

 private:
  uint8_t* label_ = nullptr;  // length byte and characters
};

}  // namespace controls
