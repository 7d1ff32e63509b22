// The renderer's scrolling: a band of rows that the terminal shows some rows lower is scrolled
// there when that saves more bytes than it costs, and the rows that came in are what it knows of
// them after.
#include "platform/terminal/terminal_renderer.h"

#include <cstring>

#include "platform/terminal/ecma48.h"

namespace terminal {

bool TerminalRenderer::Matches(int row, int shownRow) const {
  return !stale_[shownRow - 1] &&
         std::memcmp(NextCell(1, row), ShownCell(1, shownRow), size_t(columns_) * 2) == 0;
}

namespace {

// About the bytes that drawing a row takes over what the terminal shows, where `differs` tells
// the cells that differ: each run of them a move (an address for the first, a shorter move
// after it) and a byte a cell.
template <class Differs>
int DrawingCost(int columns, Differs differs) {
  constexpr int FirstMoveBytes = 7;
  constexpr int LaterMoveBytes = 4;
  int cost = 0;
  bool inRun = false;
  for (int column = 1; column <= columns; ++column) {
    bool different = differs(column);
    if (different && !inRun) cost += cost == 0 ? FirstMoveBytes : LaterMoveBytes;
    cost += different;
    inRun = different;
  }
  return cost;
}

}  // namespace

// Kept for the frame: the regions that a scroll is weighed for overlap.
int TerminalRenderer::Cost(int row, int shownRow) const {
  int& cost = costs_[size_t((row - 1) * rows_ + shownRow - 1)];
  if (cost >= 0) return cost;
  if (stale_[shownRow - 1]) {
    cost = DrawingCost(columns_, [](int) { return true; });
  } else {
    cost = DrawingCost(columns_, [&](int column) {
      return std::memcmp(NextCell(column, row), ShownCell(column, shownRow), 2) != 0;
    });
  }
  return cost;
}

int TerminalRenderer::FillCost(int row, std::optional<uint8_t> fill) const {
  return DrawingCost(columns_, [&](int column) {
    const uint8_t* cell = NextCell(column, row);
    return !fill || cell[0] != ' ' || cell[1] != *fill;
  });
}

// What rows scrolled in at the bottom of a region hold: the pen's background where the terminal
// fills so (the pen is then set to what the region's bottom row ends in, less what an erased cell
// does not take), the normal look without colour, else nothing known.
std::optional<uint8_t> TerminalRenderer::FillAttribute(int row) const {
  if (capabilities_.colours == ColourMode::Monochrome) return MonoNormal;
  if (!capabilities_.backColourErase) return std::nullopt;
  uint8_t attribute = NextCell(columns_, row)[1] & ~BlinkBit;
  if (capabilities_.colours == ColourMode::Eight) attribute &= ~BrightBit;
  return attribute;
}

long TerminalRenderer::ScrollBytes(int top, int bottom, int lines,
                                   std::optional<uint8_t> fill) const {
  std::string sequence;
  if (fill && capabilities_.backColourErase) {
    AppendAttributeChange(sequence, capabilities_, state_.attribute, *fill);
  }
  bool whole = top == 1 && bottom == rows_;
  // Margins home the cursor, so the next cell needs a full address.
  if (!whole) sequence += ScrollMargins(top, bottom) + std::string(FullScrollRegion) + "\x1b[;H";
  if (capabilities_.scrollUp) {
    sequence += CsiCount(lines, 'S', 1);
  } else {
    sequence += CursorPosition(1, bottom) + std::string(size_t(lines), '\n');
  }
  return long(sequence.size());
}

void TerminalRenderer::ConsiderScroll(Scroll& best, int top, int bottom, int lines) const {
  bool whole = top == 1 && bottom == rows_;
  if (!whole && !capabilities_.scrollRegion) return;
  if (!capabilities_.scrollUp && !capabilities_.lineFeedScrolls) return;
  std::optional<uint8_t> fill = FillAttribute(bottom);
  long saving = -ScrollBytes(top, bottom, lines, fill);
  for (int row = top; row <= bottom; ++row)
    saving += Cost(row, row);
  for (int row = top; row <= bottom - lines; ++row)
    saving -= Cost(row, row + lines);
  for (int row = bottom - lines + 1; row <= bottom; ++row)
    saving -= FillCost(row, fill);
  if (saving > best.saving) best = {top, bottom, lines, saving};
}

// Rows first..last of the frame are what the terminal shows `lines` rows lower. The region to
// scroll starts at `first` or at the top and ends `lines` below `last` or at the bottom: the
// shortest is not always the cheapest, since a region of the whole screen needs no margins.
void TerminalRenderer::FindScroll(Scroll& best, int lines, int first, int last) const {
  bool moved = false;
  for (int row = first; row <= last && !moved; ++row)
    moved = !Matches(row, row);
  if (!moved) return;
  for (int top : {first, 1}) {
    for (int bottom : {last + lines, rows_})
      ConsiderScroll(best, top, bottom, lines);
  }
}

// Where a band of the frame is what the terminal shows a few rows lower (a window whose text
// scrolled up), the terminal scrolls it there, when that saves more bytes than it costs.
void TerminalRenderer::ScrollRows(std::string& out) {
  int changedRows = 0;
  for (int row = 1; row <= rows_; ++row)
    changedRows += !Matches(row, row);
  if (changedRows < 2) return;
  costs_.assign(size_t(rows_ * rows_), -1);
  Scroll best;
  for (int lines = 1; lines < rows_; ++lines) {
    int first = 0;
    for (int row = 1; row <= rows_ - lines + 1; ++row) {
      if (row <= rows_ - lines && Matches(row, row + lines)) {
        if (first == 0) first = row;
      } else if (first != 0) {
        FindScroll(best, lines, first, row - 1);
        first = 0;
      }
    }
  }
  if (best.saving <= 0) return;

  std::optional<uint8_t> fill = FillAttribute(best.bottom);
  if (fill && capabilities_.backColourErase) {
    AppendAttributeChange(out, capabilities_, state_.attribute, *fill);
    state_.attribute = fill;
  }
  bool whole = best.top == 1 && best.bottom == rows_;
  if (!whole) {
    out += ScrollMargins(best.top, best.bottom);
    state_.position.reset();
  }
  if (capabilities_.scrollUp) {
    out += CsiCount(best.lines, 'S', 1);
  } else {
    out += CursorPosition(1, best.bottom);
    out.append(size_t(best.lines), '\n');
    state_.position = Position{1, best.bottom};
  }
  if (!whole) {
    out += FullScrollRegion;
    state_.position.reset();
  }

  size_t rowBytes = size_t(columns_) * 2;
  for (int row = best.top; row <= best.bottom - best.lines; ++row) {
    std::memcpy(&shown_[(row - 1) * rowBytes], ShownCell(1, row + best.lines), rowBytes);
    stale_[row - 1] = stale_[row + best.lines - 1];
  }
  // The last row's last cell, never written where writing it would scroll, is not known; the
  // row it went up to is drawn whole.
  if (capabilities_.wrapsAtOnce && best.bottom == rows_) stale_[rows_ - best.lines - 1] = true;
  for (int row = best.bottom - best.lines + 1; row <= best.bottom; ++row) {
    for (int column = 1; column <= columns_; ++column) {
      uint8_t* cell = &shown_[((row - 1) * columns_ + column - 1) * 2];
      cell[0] = ' ';
      cell[1] = fill.value_or(MonoNormal);
    }
    stale_[row - 1] = !fill;
  }
}

}  // namespace terminal
