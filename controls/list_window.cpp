/*
 * Places a list's title, frame and entry rows on the screen, draws them, and runs one list without
 * a form. The constructor sets the rectangle and derives the inner area from it; drawing and row
 * lookup count from that area, so a changed rectangle needs SetInnerArea again. RunAlone repeats
 * its rounds until Leave agrees.
 */
#include "controls/list_window.h"

#include "screen/frame_style.h"
#include "screen/screen_kit.h"

namespace controls {

namespace {

// The actions that end RunAlone's loop; the others go on reading.
bool EndsAloneLoop(FormAction action) {
  // Next and Previous end the loop too, since a list on its own has no neighbour to move to.
  return action == ActionNext || action == ActionPrevious || action == ActionLeave ||
         EndsRun(action);
}

}  // namespace

ListWindow::ListWindow(uint8_t column, uint8_t row, uint8_t width, uint8_t height,
                       text::TextView title)
    : title_(title) {
  SetRectangle(int8_t(column), int8_t(row), int8_t(column + width - 1), int8_t(row + height - 1));
  SetInnerArea(false);
}

// With top 5, bottom 14, a title and a border, the title keeps row 5, the frame takes rows 6 and
// 14, and rows 7 to 13 are left, so visibleRows_ is 7.
void ListWindow::SetInnerArea(bool border) {
  int8_t frame = border ? 1 : 0;
  innerLeft_ = int8_t(left_ + frame);
  innerRight_ = int8_t(right_ - frame);
  innerTop_ = int8_t(top_ + frame + (title_.IsEmpty() ? 0 : 1));
  innerBottom_ = int8_t(bottom_ - frame);
  visibleRows_ = int8_t(innerBottom_ - innerTop_ + 1);
}

void ListWindow::DrawFrame(DrawState state) {
  CellAttr hot = 0;
  CellAttr normal = 0;
  PickColours(MainFieldStyle->LabelColours(), MainFieldStyle->EntryColours(), state, hot, normal);
  screen::TextScreen& screen = screen::MainScreen.Get();
  if (!title_.IsEmpty())
    screen.WriteHighlighted(uint8_t(left_), uint8_t(top_), hot, normal, title_);
  // A border is reserved when the inner area starts right of the rectangle's left edge.
  if (left_ < innerLeft_) {
    screen.DrawBox(uint8_t(innerLeft_ - 1), uint8_t(innerTop_ - 1), uint8_t(innerRight_ + 1),
                   uint8_t(innerBottom_ + 1), normal,
                   state == Focused ? screen::DoubleFrame : screen::SingleFrame);
  }
}

void ListWindow::WriteLine(uint8_t line, text::String& text, uint8_t width,
                           const ColourGroup& group, bool highlighted, uint8_t cursorOffset) {
  CellAttr hot = 0;
  CellAttr normal = 0;
  PickColours(group, MainFieldStyle->EntryColours(), highlighted ? Focused : Normal, hot, normal);
  FitWidth(text, width);
  uint8_t row = uint8_t(innerTop_ + line - 1);
  screen::TextScreen& screen = screen::MainScreen.Get();
  screen.WriteHighlighted(uint8_t(innerLeft_), row, hot, normal, text);
  if (highlighted) screen.MoveCursorTo(uint8_t(innerLeft_ + cursorOffset), row);
}

// The string needs room for `width` characters, since padding stops only when the length reaches
// it.
void ListWindow::FitWidth(text::String& text, uint8_t width) {
  text.Truncate(width);
  while (text.Length() < width)
    text.Append(' ');
}

int16_t ListWindow::LineAt(uint8_t row, int lines) const {
  int16_t line = int16_t(row - innerTop_ + 1);
  return line >= 1 && line <= lines ? line : 0;
}

// A cancel goes through Leave too, and the caller is not told which action ended the loop.
void ListWindow::RunAlone() {
  do {
    AloneRound(EndsAloneLoop);
  } while (!Leave());
}

}  // namespace controls
