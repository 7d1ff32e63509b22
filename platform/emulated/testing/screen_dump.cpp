/*
 * Builds the text of a display in one string: the header, then one pass over the cells for the
 * characters and another for the attributes. The dump of a machine first gathers its cells one by
 * one into a buffer of its own, then goes through the same formatter as any other image. Size and
 * cursor come from the machine's screen image in both cases.
 */
#include "platform/emulated/testing/screen_dump.h"

#include <cstdio>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/emulated/utf8_text.h"

namespace emulated::testing {

namespace {

void AppendHeader(std::string& out, const ScreenImage& screen) {
  // The longest header, with three-digit sizes and positions and two-digit lines, takes 46
  // characters and the closing zero, so it fits.
  char header[64];
  if (screen.cursorStartLine & CursorOffBit) {
    std::snprintf(header, sizeof header, "--- screen %ux%u cursor %u,%u lines off\n",
                  unsigned(screen.columns), unsigned(screen.rows), unsigned(screen.cursorColumn),
                  unsigned(screen.cursorRow));
  } else {
    std::snprintf(header, sizeof header, "--- screen %ux%u cursor %u,%u lines %u-%u\n",
                  unsigned(screen.columns), unsigned(screen.rows), unsigned(screen.cursorColumn),
                  unsigned(screen.cursorRow), unsigned(screen.cursorStartLine & CursorLineMask),
                  unsigned(screen.cursorEndLine & CursorLineMask));
  }
  out += header;
}

}  // namespace

std::string FormatScreenDump(const ScreenImage& screen) {
  static const char hexDigits[] = "0123456789ABCDEF";
  const size_t cellCount = size_t(screen.columns) * screen.rows;
  std::string out;
  AppendHeader(out, screen);
  for (size_t cell = 0; cell < cellCount; ++cell) {
    AppendCp866AsUtf8(out, screen.cells[cell * 2]);
    // Cells count from 0, so with 80 columns the rows end after cells 79, 159 and so on.
    if ((cell + 1) % screen.columns == 0) out += '\n';
  }
  out += "--- attributes\n";
  for (size_t cell = 0; cell < cellCount; ++cell) {
    uint8_t attribute = screen.cells[cell * 2 + 1];
    out += hexDigits[attribute >> 4];
    out += hexDigits[attribute & 0x0F];
    if ((cell + 1) % screen.columns == 0) out += '\n';
  }
  return out;
}

// As the program drew it: a pointer that the mouse driver draws into video memory is left out,
// as the DOSBox harness hides it for its snapshots.
std::string DumpScreen(const Machine& machine) {
  ScreenImage screen = machine.Screen();
  std::vector<uint8_t> cells;
  for (uint8_t row = 1; row <= screen.rows; ++row) {
    for (uint8_t column = 1; column <= screen.columns; ++column) {
      Cell cell = machine.ProgramCellAt(column, row);
      cells.push_back(cell.character);
      cells.push_back(cell.attribute);
    }
  }
  // Set only once the vector is full, since growing may move its bytes; the vector outlives the
  // formatting that reads through this pointer.
  screen.cells = cells.data();
  return FormatScreenDump(screen);
}

}  // namespace emulated::testing
