// MaskedStringField: construction, the picture's positions, the focus, keys, cursor and drawing.
// Typing and deleting are in masked_string_field_editing.cpp.
#include "controls/masked_string_field.h"

#include "controls/string_utils.h"
#include "screen/screen_kit.h"

namespace controls {

namespace {

// Entry colours by position: the text unfocused, the text focused, the literals focused, and
// anything inactive.
constexpr uint8_t EntryNormal = 1;
constexpr uint8_t EntryFocused = 2;
constexpr uint8_t EntryLiteral = 3;
constexpr uint8_t EntryInactive = 4;
// The text's colour by DrawState.
constexpr uint8_t TextColours[] = {EntryFocused, EntryNormal, EntryInactive};

constexpr uint8_t CursorToStart = 0;
constexpr uint8_t CursorAfterText = 1;

constexpr bool IsTypedCharacter(KeyCode key) {
  return key >= 32 && key <= 255;
}

constexpr bool EndsAloneLoop(FormAction action) {
  return action == ActionFinish || action == ActionCancel || action == ActionLeave;
}

}  // namespace

MaskedStringField::MaskedStringField(uint8_t column, uint8_t row, text::TextView picture)
    : picture_(picture) {
  const EntryDefaults& defaults = MainFieldStyle->Defaults();
  insertMode_ = defaults.EntryInsert != 0;
  EntryFlags = defaults.EntryFlags;
  FillChar = defaults.EntryFillChar;
  CursorMode = defaults.EntryCursorMode;
  CopiedFourthDefault = defaults.fourth;
  CaseMode = defaults.EntryCaseMode;
  CopiedThirdDefault = defaults.third;
  // The stored picture's width, so that the rectangle covers exactly what is drawn.
  SetRectangle(int8_t(column), int8_t(row), int8_t(column + picture_.Length() - 1), int8_t(row));
  visibleWidth_ = InputPositionCount();
  maxLength_ = visibleWidth_;
  cursorColumn_ = ColumnOfPosition(cursorPos_);
}

uint8_t MaskedStringField::InputPositionCount() const {
  uint8_t count = 0;
  for (uint8_t i = 0; i < picture_.Length(); ++i) {
    if (IsPictureChar(picture_[i])) ++count;
  }
  return count;
}

uint8_t MaskedStringField::PictureIndexOf(uint8_t n) const {
  uint8_t count = 0;
  for (uint8_t i = 0; i < picture_.Length(); ++i) {
    if (IsPictureChar(picture_[i]) && ++count == n) return i;
  }
  return picture_.Length();
}

uint8_t MaskedStringField::ColumnOfPosition(uint8_t n) const {
  return uint8_t(left_ + PictureIndexOf(n));
}

void MaskedStringField::Draw(DrawState state) {
  SyncCursorColumn();
  DrawText(state);
}

FormAction MaskedStringField::Select(KeyCode, uint8_t, uint8_t) {
  Draw(Focused);
  DrawLabel(Focused);
  ShowMessage();
  firstKeyPending_ = true;
  ShowInsertMode(insertMode_);
  SyncCursorColumn();
  PlaceCursor();
  return ActionNone;
}

FormAction MaskedStringField::HandleKey(KeyCode key, uint8_t, uint8_t) {
  switch (key) {
    case input::KeyBackspace:
      DeleteLeft();
      break;
    case input::KeyAltD:
      ClearText();
      break;
    case input::KeyDel:
      DeleteAtCursor();
      break;
    case input::KeyHome:
      CursorHome();
      break;
    case input::KeyEnd:
      CursorEnd();
      break;
    case input::KeyLeft:
      CursorLeft();
      break;
    case input::KeyRight:
      CursorRight();
      break;
    case input::KeyIns:
      insertMode_ = !insertMode_;
      ShowInsertMode(insertMode_);
      break;
    default:
      if (IsTypedCharacter(key)) TypeChar(uint8_t(key));
      break;
  }
  FormAction action = ActionNone;
  if (key == input::KeyEnter || key == input::MouseLeftDouble) {
    action = EnterAction();
  } else if (key == input::KeyEsc) {
    action = ActionCancel;
  } else if ((EntryFlags & NextWhenFilled) != 0 && IsTypedCharacter(key) &&
             cursorPos_ > maxLength_) {  // past the last input position: the field is full
    action = ActionNext;
  }
  firstKeyPending_ = false;
  PlaceCursor();
  return action;
}

// DrawText, not Draw: giving up the focus leaves the cursor where it is, whatever CursorMode.
bool MaskedStringField::Leave() {
  DrawText(Normal);
  DrawLabel(Normal);
  EraseMessage();
  return true;
}

void MaskedStringField::ShowInsertMode(bool insert) {
  screen::TextScreen& screen = screen::MainScreen.Get();
  if (insert) {
    screen.CursorHalf();
  } else {
    screen.CursorNormal();
  }
}

void MaskedStringField::MoveCursorToPosition(uint8_t position) {
  cursorPos_ = position;
  cursorColumn_ = ColumnOfPosition(position);
}

void MaskedStringField::CursorEnd() {
  if (cursorPos_ <= text_.Length()) MoveCursorToPosition(uint8_t(text_.Length() + 1));
}

void MaskedStringField::CursorHome() {
  MoveCursorToPosition(1);
}

// The column moves over the literals to the input position before; from just right of the
// field, to the last one.
void MaskedStringField::CursorLeft() {
  if (cursorPos_ > 1) MoveCursorToPosition(uint8_t(cursorPos_ - 1));
}

// The column moves over the literals to the next input position; after the last one, to the
// column just right of the field.
void MaskedStringField::CursorRight() {
  if (cursorPos_ <= text_.Length()) MoveCursorToPosition(uint8_t(cursorPos_ + 1));
}

void MaskedStringField::PlaceCursor() {
  screen::MainScreen->MoveCursorTo(cursorColumn_, uint8_t(top_));
}

FormAction MaskedStringField::EnterAction() {
  return ActionLeave;
}

// One cell at a time: focused, the literals take a colour of their own.
void MaskedStringField::DrawText(DrawState state) {
  screen::TextScreen& screen = screen::MainScreen.Get();
  const ColourGroup& colours = MainFieldStyle->EntryColours();
  bool focused = state == Focused;
  if (!focused) ConvertCaseInPlace(CaseMode, text_);
  bool masked = !focused && MaskChar != ' ';
  CellAttr textAttr = colours.At(TextColours[state]);
  CellAttr literalAttr = focused ? colours.At(EntryLiteral) : textAttr;
  uint8_t position = 0;
  for (uint8_t i = 0; i < picture_.Length(); ++i) {
    uint8_t character = picture_[i];
    CellAttr attr = literalAttr;
    if (IsPictureChar(character)) {
      character = position >= text_.Length() ? FillChar : masked ? MaskChar : text_[position];
      ++position;
      attr = textAttr;
    }
    screen.WriteAt(uint8_t(left_ + i), uint8_t(top_), attr, text::TextView{&character, 1});
  }
}

void MaskedStringField::SyncCursorColumn() {
  if (CursorMode == CursorToStart) {
    cursorPos_ = 1;
  } else if (CursorMode == CursorAfterText) {
    cursorPos_ = uint8_t(text_.Length() + 1);
  }
  MoveCursorToPosition(cursorPos_);
}

// Esc cancels at once, without Leave; Enter ends the loop through Leave, and a refused Leave
// starts it over.
void MaskedStringField::RunAlone() {
  do {
    if (AloneRound(EndsAloneLoop) == ActionCancel) return;
  } while (!Leave());
}

}  // namespace controls
