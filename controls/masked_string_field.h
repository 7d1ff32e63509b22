// MaskedStringField: the one-line text entry control. Its picture gives the layout: each of the
// PictureChars is an input position that takes one typed character of the kind it names ("#"
// digits, "-" and the decimal point; "@" letters and separators; "!" anything, upper-cased; "*"
// anything), every other picture character is a literal, shown in place and jumped over by the
// cursor. Text holds only the typed characters, never the literals.
//
// Positions (CursorPos, MaxLength, ColumnOfPosition's n) count input positions from 1; Text's
// characters stand in the input positions in order.
#pragma once

#include <cstdint>

#include "controls/labelled_field.h"
#include "text/short_string.h"

namespace controls {

class MaskedStringField : public LabelledField {
 public:
  static constexpr uint8_t PictureLength = 80;
  static constexpr uint8_t CharListLength = 40;

  // Option bits of EntryFlags; the other bits have no effect.
  static constexpr uint8_t ClearOnFirstChar = 8;  // the first character typed empties the field
  static constexpr uint8_t NextWhenFilled = 16;   // filling the field moves the form on

  // One row at (column, row), as wide as the picture, which is cut to PictureLength characters.
  // The label and the id are set afterwards with SetLabel and SetId.
  MaskedStringField(uint8_t column, uint8_t row, text::TextView picture);

  // A copy of the text as typed, without the literals.
  text::String GetText() const { return text_; }
  uint8_t InputPositionCount() const;
  // The screen column of input position n; left + length(picture) when the picture has fewer.
  uint8_t ColumnOfPosition(uint8_t n) const;

  bool InsertMode() const { return insertMode_; }
  bool FirstKeyPending() const { return firstKeyPending_; }
  uint8_t VisibleWidth() const { return visibleWidth_; }
  uint8_t MaxLength() const { return maxLength_; }
  uint8_t CursorPos() const { return cursorPos_; }
  uint8_t CursorColumn() const { return cursorColumn_; }
  text::TextView Picture() const { return picture_; }

  // Applies CursorMode to the cursor (SyncCursorColumn), then draws the text in the state.
  void Draw(DrawState state) override;
  // Takes the focus and shows the cursor; a click does not move it to the clicked cell.
  FormAction Select(KeyCode key, uint8_t column, uint8_t row) override;
  // Editing keys and typed characters; Enter and a double click give EnterAction, Esc
  // ActionCancel, a character that fills the field ActionNext under NextWhenFilled.
  FormAction HandleKey(KeyCode key, uint8_t column, uint8_t row) override;
  // Draws the field unfocused and erases the message; never refuses and validates nothing.
  bool Leave() override;
  // The field owns nothing beyond what LabelledField releases.
  ~MaskedStringField() override = default;

  // Fixed by the toolkit's design (controls/README.md): its virtual operations after FieldItem's,
  // in this order. The cursor shape: the lower half of the cell in insert mode, two lines near the
  // bottom in overwrite mode.
  virtual void ShowInsertMode(bool insert);
  // Whether `c` may be typed where it will stand; under "!" the caller gets it upper-cased.
  virtual bool AcceptChar(uint8_t& c);
  // Empties the text, puts the cursor on the first input position, and redraws.
  virtual void ClearText();
  // Cursor moves within the text and one past it, CursorColumn with them over the literals;
  // none redraws, HandleKey places the screen cursor afterwards.
  virtual void CursorEnd();
  virtual void CursorHome();
  virtual void CursorLeft();
  virtual void CursorRight();
  // What Del and Backspace do: remove the character at or before the cursor, or beep when the
  // characters behind it would not fit the positions they move into.
  virtual void DeleteAtCursor();
  virtual void DeleteLeft();
  // Moves the screen cursor to CursorColumn on the field's row.
  virtual void PlaceCursor();
  // The answer to Enter and a double click: ActionLeave, which ends RunAlone and does nothing in
  // a form run.
  virtual FormAction EnterAction();
  // Focused shows the text as typed; the other states convert it by CaseMode, apply
  // MaskChar and lay it into the picture.
  virtual void DrawText(DrawState state);
  // Applies CursorMode to CursorPos and sets CursorColumn from it.
  virtual void SyncCursorColumn();
  // Types `c` at the cursor, inserting or overwriting as InsertMode says; a refused one, or one
  // typed into a full field, beeps.
  virtual void TypeChar(uint8_t c);
  // The field's own input loop without a form, until Enter or Esc.
  virtual void RunAlone();

  // Settings, copied from MainFieldStyle or constants at construction; public like the fields
  // of a record.
  uint8_t EntryFlags = 0;
  uint8_t MaskChar = ' ';  // not a space: the unfocused text shown as this character repeated
  uint8_t FillChar = 0;    // in the input positions past the end of the text
  uint8_t CursorMode = 0;  // what drawing does to CursorPos: 0 to 1, 1 after the text, else stays
  uint8_t CopiedFourthDefault = 0;  // no effect on the field
  uint8_t CaseMode = 0;             // ConvertCase mode applied when drawn without focus
  uint8_t CopiedThirdDefault = 0;   // no effect on the field
  text::ShortString<CharListLength> AllowedChars;  // not empty: only these may be typed
  text::ShortString<CharListLength> RefusedChars;  // these may never be typed

 protected:
  // The 0-based picture index of input position n, or the picture's length when it has fewer.
  uint8_t PictureIndexOf(uint8_t n) const;
  // Whether `chars`, put into the input positions from `firstPosition` on, is taken there.
  bool FitsPositions(text::TextView chars, uint8_t firstPosition) const;
  // Whether removing the character at `position` leaves the rest in positions that take it.
  bool RemovalFits(uint8_t position) const;
  // The characters of Text from the 0-based `index` on.
  text::TextView TextFrom(uint8_t index) const;
  // The key being typed empties the field first: the first key since Select, ClearOnFirstChar.
  bool ClearsFirst() const;
  // The cursor to `position`, and its column to that input position's.
  void MoveCursorToPosition(uint8_t position);

  bool insertMode_ = false;
  bool firstKeyPending_ = false;
  uint8_t visibleWidth_ = 0;  // the picture's input positions
  uint8_t maxLength_ = 0;
  text::String text_;
  uint8_t cursorPos_ = 1;
  text::ShortString<PictureLength> picture_;
  uint8_t cursorColumn_ = 0;  // the screen column of CursorPos
};

}  // namespace controls
