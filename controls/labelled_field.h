// The base of every visible control: a FieldItem with a label drawn to its left, ending two
// columns before the item, and a message shown at its own cell while the item has the focus.
// The item owns heap copies of both texts. No control of this program has a message, so
// ShowMessage and Leave write nothing for it.
#pragma once

#include <cstdint>

#include "controls/field_item.h"
#include "text/short_string.h"

namespace controls {

class LabelledField : public FieldItem {
 public:
  LabelledField();  // active, no label, no message; the message cell is not set
  ~LabelledField() override;

  // Keeps the old label, and reports nothing, when the heap has no block for the copy.
  void SetLabel(text::TextView label);
  // The message at its cell, in the message colour of MainFieldStyle; nothing without one.
  void ShowMessage();

  bool HitTest(uint8_t column, uint8_t row) override;  // widened over the label
  bool CanFocus() override;
  void DrawLabel(DrawState state) override;
  // Draws the item and its label Normal and erases the message; never refuses.
  bool Leave() override;

 protected:
  text::TextView Label() const;
  // Spaces over the message, for a kind whose Leave draws itself otherwise.
  void EraseMessage();

  // The heap copies are the item's (SetLabel's, and the message a kind may set: none of this
  // program's kinds does). Each is a length byte and its characters, or none.
  uint8_t* label_ = nullptr;
  uint8_t* message_ = nullptr;
  uint8_t messageColumn_ = 0;  // the message's cell
  uint8_t messageRow_ = 0;

 private:
  // The message, or as many spaces, at the message cell in the message colour.
  void WriteMessage(bool erase);
};

}  // namespace controls
