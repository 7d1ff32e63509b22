// MaskedStringField: what a picture position takes, typing, deleting and clearing.
//
// Text never holds more than MaxLength characters, nor a character in an input position that
// refuses it. Inserting and deleting shift the characters behind the cursor into other input
// positions; with a picture that mixes kinds ("@@-##") a shift that would carry a letter into a
// "#" position, or a digit into an "@" one, is refused with the beep like a refused character.
#include "controls/masked_string_field.h"

#include "controls/number_format.h"
#include "controls/string_utils.h"
#include "input/char_class_table.h"
#include "screen/beep.h"

namespace controls {

namespace {

// Whether the picture character `p` takes the character `c` as it stands.
bool PictureTakes(uint8_t p, uint8_t c) {
  switch (p) {
    case '#':
      return (c >= '0' && c <= '9') || c == '-' || c == MainNumberFormat->DecimalPoint();
    case '@':
      return input::MainCharClasses->IsLetter(c) || input::MainCharClasses->IsSeparator(c);
    case '!':
    case '*':
      return true;
    default:
      return false;  // a literal
  }
}

}  // namespace

bool MaskedStringField::FitsPositions(text::TextView chars, uint8_t firstPosition) const {
  uint8_t position = 0;
  uint8_t placed = 0;
  for (uint8_t i = 0; i < picture_.Length() && placed < chars.length; ++i) {
    if (!IsPictureChar(picture_[i]) || ++position < firstPosition) continue;
    if (!PictureTakes(picture_[i], chars[placed])) return false;
    ++placed;
  }
  return placed == chars.length;
}

text::TextView MaskedStringField::TextFrom(uint8_t index) const {
  return {text_.Data() + index, uint8_t(text_.Length() - index)};
}

bool MaskedStringField::RemovalFits(uint8_t position) const {
  return FitsPositions(TextFrom(position), position);
}

bool MaskedStringField::ClearsFirst() const {
  return firstKeyPending_ && (EntryFlags & ClearOnFirstChar) != 0;
}

// The picture character is the one where `c` will stand: under the cursor, or at the first
// input position when the field is emptied before `c` goes in (ClearOnFirstChar). That also
// settles a full field under ClearOnFirstChar, whose cursor stands past the last input position
// where the picture has no character; a picture without input positions takes nothing.
bool MaskedStringField::AcceptChar(uint8_t& c) {
  if (!AllowedChars.IsEmpty() && AllowedChars.Find(c) == AllowedChars.NotFound) return false;
  if (RefusedChars.Find(c) != RefusedChars.NotFound) return false;
  uint8_t index = ClearsFirst() ? PictureIndexOf(1) : uint8_t(cursorColumn_ - left_);
  if (index >= picture_.Length()) return false;
  uint8_t p = picture_[index];
  if (p == '!') c = input::MainCharClasses->ToUpper(c);
  return PictureTakes(p, c);
}

void MaskedStringField::TypeChar(uint8_t c) {
  bool clearFirst = ClearsFirst();
  uint8_t index = uint8_t(cursorPos_ - 1);
  // Inserting moves the characters from the cursor on one position right; overwriting needs an
  // input position under the cursor. A field that is emptied first has room for one.
  bool room = insertMode_ ? text_.Length() < maxLength_ &&
                                FitsPositions(TextFrom(index), uint8_t(cursorPos_ + 1))
                          : cursorPos_ <= maxLength_;
  if (!(clearFirst || room) || !AcceptChar(c)) {
    screen::Beep();
    return;
  }
  if (clearFirst) {
    ClearText();
    index = 0;
  }
  // Overwriting replaces the character under the cursor; after the text it appends, as inserting.
  if (insertMode_ || index == text_.Length()) {
    text_.Insert(index, c);
  } else {
    text_[index] = c;
  }
  CursorRight();
  DrawText(Focused);
}

void MaskedStringField::ClearText() {
  text_.Clear();
  cursorPos_ = 1;
  SyncCursorColumn();
  Draw(Focused);
}

void MaskedStringField::DeleteAtCursor() {
  if (cursorPos_ <= text_.Length()) {
    if (RemovalFits(cursorPos_)) {
      text_.Erase(uint8_t(cursorPos_ - 1));
    } else {
      screen::Beep();
    }
  }
  DrawText(Focused);
}

// A refused removal beeps and leaves the cursor where it was.
void MaskedStringField::DeleteLeft() {
  if (cursorPos_ <= 1) return;
  if (!RemovalFits(uint8_t(cursorPos_ - 1))) {
    screen::Beep();
    return;
  }
  CursorLeft();
  DeleteAtCursor();
  DrawText(Focused);
}

}  // namespace controls
