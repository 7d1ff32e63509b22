// What the renderer's tests share: the video memory of a small display.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/emulated/screen_dump.h"

namespace terminal_test {

constexpr uint8_t BlockStart = 0x00;
constexpr uint8_t UnderlineStart = 0x0D;  // of a 16-line cell
constexpr uint8_t HiddenStart = 0x20;
constexpr uint8_t Grey = 0x07;

// Video memory of a small display, with its cursor.
struct Frame {
  Frame(int columnCount, int rowCount, uint8_t attribute = Grey)
      : columns(columnCount), rows(rowCount) {
    for (int i = 0; i < columns * rows; ++i) {
      cells.push_back(' ');
      cells.push_back(attribute);
    }
  }

  void Put(int column, int row, std::string_view text, uint8_t attribute) {
    for (char c : text) {
      size_t at = ((row - 1) * columns + column++ - 1) * 2;
      cells[at] = uint8_t(c);
      cells[at + 1] = attribute;
    }
  }

  const uint8_t* At(int column, int row) const {
    return &cells[((row - 1) * columns + column - 1) * 2];
  }

  emulated::ScreenImage Image() const {
    return {.cells = cells.data(),
            .columns = uint8_t(columns),
            .rows = uint8_t(rows),
            .cursorColumn = cursorColumn,
            .cursorRow = cursorRow,
            .cursorStartLine = cursorStartLine,
            .cursorEndLine = 0x0F};
  }

  int columns;
  int rows;
  std::vector<uint8_t> cells;
  uint8_t cursorColumn = 1;
  uint8_t cursorRow = 1;
  uint8_t cursorStartLine = BlockStart;
};

}  // namespace terminal_test
