// The emulated PC's text display drawn on an ECMA-48 terminal whose facts come from terminfo. The
// renderer keeps the frame the terminal shows and, for each new one, the bytes that bring the
// terminal to it: per row only the cells that differ, the cursor moved by the shortest sequence,
// an SGR only where the look changes, and the cursor's place, shape and visibility last. The
// caller writes the result in one go.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/emulated/screen_dump.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_charset.h"

namespace terminal {

enum class CursorShape : uint8_t { Hidden, Underline, Block };

// The shape that the BIOS's start line (CH, the off bit included) gives in a cell of
// `cellHeightLines` scan lines: a start in the lower half of the cell is an underline.
CursorShape CursorShapeOf(uint8_t startLine, uint8_t cellHeightLines);

class TerminalRenderer {
 public:
  static constexpr uint8_t DefaultCellHeightLines = 16;

  explicit TerminalRenderer(TerminalCapabilities capabilities,
                            TerminalCharset charset = TerminalCharset::Utf8(),
                            uint8_t cellHeightLines = DefaultCellHeightLines);

  // The bytes that turn what the terminal shows into `frame`; empty when nothing changed.
  std::string Render(const emulated::ScreenImage& frame);
  // The terminal's contents are unknown (a resize, another program wrote to it): the next frame
  // is drawn whole.
  void Invalidate();

  // The alternate screen where there is one, SGR mouse reports with drags where the terminal
  // reports the mouse, the screen cleared; and its undoing, which clears the screen where there
  // is no alternate one, so that what follows starts at the top.
  static std::string EnterSequence(const TerminalCapabilities& capabilities);
  static std::string LeaveSequence(const TerminalCapabilities& capabilities);
  // Off while a child program has the terminal's keys, so that mouse reports do not reach it.
  static std::string MouseReportingOn(const TerminalCapabilities& capabilities);
  static std::string MouseReportingOff(const TerminalCapabilities& capabilities);

 private:
  struct Position {
    int column = 1;  // 1-based
    int row = 1;
    bool operator==(const Position&) const = default;
  };
  // What the terminal is known to hold besides its cells.
  struct State {
    std::optional<Position> position;
    std::optional<uint8_t> attribute;
  };
  void Normalise(const emulated::ScreenImage& frame);
  void Cleared(std::string& out);
  bool Changed(int column, int row) const;
  void DrawRow(int row, std::string& out);
  void DrawRange(int row, int first, int last, std::string& out);
  void MoveTo(Position target, std::string& out);
  void WriteCell(Position at, std::string& out);
  void ChangeAttribute(uint8_t to, std::string& out);
  void PlaceCursor(const emulated::ScreenImage& frame, std::string& out);

  const uint8_t* NextCell(int column, int row) const {
    return &next_[((row - 1) * columns_ + column - 1) * 2];
  }
  const uint8_t* ShownCell(int column, int row) const {
    return &shown_[((row - 1) * columns_ + column - 1) * 2];
  }

  TerminalCapabilities capabilities_;
  TerminalCharset charset_;
  uint8_t cellHeightLines_;
  // The frame to draw, each cell as it looks: in monochrome, an attribute stands for all that
  // look the same, and a character that is not shown is a blank.
  std::vector<uint8_t> next_;
  // The frame the terminal shows, in the same form; empty when the next frame is drawn whole.
  std::vector<uint8_t> shown_;
  // Every cell is drawn: the screen was cleared in the terminal's own colours.
  bool whole_ = false;
  int columns_ = 0;
  int rows_ = 0;
  State state_;
  std::optional<bool> cursorVisible_;
  std::optional<CursorShape> visibleShape_;
};

}  // namespace terminal
