// The common base of the list controls: a list placed by column, row, width and height, with a
// title row when the title is not empty and, optionally, a frame; the inner area in which the
// kinds draw their entries; and RunAlone, the user's work in one list without a form.
#pragma once

#include <cstdint>

#include "controls/labelled_field.h"
#include "text/short_string.h"

namespace controls {

class ListWindow : public LabelledField {
 public:
  static constexpr uint8_t TitleLength = 80;

  ListWindow(uint8_t column, uint8_t row, uint8_t width, uint8_t height, text::TextView title);

  // The inner area inside a frame (border) or the whole rectangle, below the title row.
  void SetInnerArea(bool border);
  // The title, and the frame when one is reserved, in the label colours of the state.
  void DrawFrame(DrawState state);

  // Fixed by the toolkit's design (controls/README.md): ListWindow's virtual operation after
  // FieldItem's. The user's work in the list without a form: Select, then events to HandleKey (Esc
  // cancels) until one ends the loop; then Leave, and again from Select when Leave refuses.
  virtual void RunAlone();

  int8_t InnerLeft() const { return innerLeft_; }
  int8_t InnerTop() const { return innerTop_; }
  int8_t InnerRight() const { return innerRight_; }
  int8_t InnerBottom() const { return innerBottom_; }
  int8_t VisibleRows() const { return visibleRows_; }

 protected:
  // Cuts `text` to `width` characters or pads it with spaces to them.
  static void FitWidth(text::String& text, uint8_t width);
  // Row `line` (1-based) of the inner area from its left column: `text`, fitted in place to
  // `width` characters, in the colours of `group` for a highlighted or a plain row; a
  // highlighted row takes the cursor, `cursorOffset` columns into it.
  void WriteLine(uint8_t line, text::String& text, uint8_t width, const ColourGroup& group,
                 bool highlighted, uint8_t cursorOffset);
  // The line (1-based) of the inner area on screen row `row` when it is one of the first
  // `lines`; otherwise 0. The column is not looked at.
  int16_t LineAt(uint8_t row, int lines) const;
  // Whether the column lies within the inner area's.
  bool IsInnerColumn(uint8_t column) const { return column >= innerLeft_ && column <= innerRight_; }

  int8_t innerLeft_ = 0;
  int8_t innerTop_ = 0;
  int8_t innerRight_ = 0;
  int8_t innerBottom_ = 0;
  text::ShortString<TitleLength> title_;
  int8_t visibleRows_ = 0;  // none or fewer when the list has no room for a row
};

}  // namespace controls
