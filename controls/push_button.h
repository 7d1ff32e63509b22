// A one-row button: a caption on a coloured face with a half-block shadow below and to the
// right. Enter while it has the focus, a left click on it or its hot key gives its result code;
// a button of result 4 cancels the run at once and one of result 8 asks for help, through the
// form's pending flags, without taking the focus.
#pragma once

#include <cstdint>

#include "controls/labelled_field.h"
#include "text/short_string.h"

namespace controls {

class PushButton final : public LabelledField {
 public:
  static constexpr uint8_t CaptionLength = 25;

  // The caption is kept cut to CaptionLength characters; the face is as wide as the whole
  // caption passed without its tildes.
  PushButton(uint8_t column, uint8_t row, text::TextView caption, FormAction result);

  bool HitTest(uint8_t column, uint8_t row) override;
  bool IsHotKey(KeyCode key) override;
  void Draw(DrawState state) override;
  FormAction Select(KeyCode key, uint8_t column, uint8_t row) override;
  FormAction HandleKey(KeyCode key, uint8_t column, uint8_t row) override;

 private:
  // Every hit, by cell or by hot key, assigns both flags, so a hit on an ordinary button
  // clears what an earlier one set.
  void SetPendingFlags();

  text::ShortString<CaptionLength> caption_;
  FormAction result_;
};

}  // namespace controls
