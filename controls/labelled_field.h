// The base of every visible control: a FieldItem with a label drawn to its left, ending two
// columns before the item, and a message shown at its own cell while the item has the focus.
// The item owns heap copies of both texts. The message has no setter, so it stays absent and
// ShowMessage and Leave write nothing for it.
#pragma once

#include <cstdint>

#include "controls/field_item.h"
#include "text/short_string.h"

namespace controls {

class LabelledField : public FieldItem {
 public:
  LabelledField();  // active, no label, no message
  ~LabelledField() override;

  // Keeps the old label, and reports nothing, when the heap has no block for the copy.
  void SetLabel(text::TextView label);
  void ShowMessage();

  bool HitTest(uint8_t column, uint8_t row) override;  // widened over the label
  bool CanFocus() override;
  void DrawLabel(DrawState state) override;
  bool Leave() override;

 protected:
  text::TextView Label() const;
  // Draw and DrawLabel in Normal and the message erased: what every kind's Leave does.
  void LeaveNormal();
  // Spaces over the message, for a kind whose Leave draws itself otherwise.
  void EraseMessage();

 private:
  void WriteMessage(text::TextView text);

  uint8_t* label_ = nullptr;    // length byte and characters
  uint8_t* message_ = nullptr;  // length byte and characters
  uint8_t messageColumn_ = 0;
  uint8_t messageRow_ = 0;
};

}  // namespace controls
