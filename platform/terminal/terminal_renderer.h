// The emulated PC's text display drawn on a VT/xterm-compatible terminal. The renderer keeps the
// frame the terminal shows and, for each new one, the bytes that bring the terminal to it: per
// row only the cells that differ, the cursor moved by the shortest sequence, an SGR only where the
// attribute changes, and the cursor's place, shape and visibility last. The caller writes the
// result in one go.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/emulated/screen_dump.h"

namespace terminal {

// How the 16 text-mode colours reach the terminal: the CGA palette exactly as 24-bit SGR, or the
// terminal's own eight colours and their bright variants.
enum class ColourMode : uint8_t { Standard, Direct };

// Direct when COLORTERM (null when unset) says the terminal takes 24-bit colour.
ColourMode ColourModeFromEnvironment(const char* colorterm);

enum class CursorShape : uint8_t { Hidden, Underline, Block };

// The shape that the BIOS's start line (CH, the off bit included) gives in a cell of
// `cellHeightLines` scan lines: a start in the lower half of the cell is an underline.
CursorShape CursorShapeOf(uint8_t startLine, uint8_t cellHeightLines);

class TerminalRenderer {
 public:
  static constexpr uint8_t DefaultCellHeightLines = 16;

  explicit TerminalRenderer(ColourMode colourMode,
                            uint8_t cellHeightLines = DefaultCellHeightLines);

  // The bytes that turn what the terminal shows into `frame`; empty when nothing changed.
  std::string Render(const emulated::ScreenImage& frame);
  // The terminal's contents are unknown (a resize, another program wrote to it): the next frame
  // is drawn whole.
  void Invalidate();

  // Alternate screen, SGR mouse reports with drags, screen cleared; and its undoing.
  static std::string_view EnterSequence();
  static std::string_view LeaveSequence();
  // Off while a child program has the terminal's keys, so that mouse reports do not reach it.
  static std::string_view MouseReportingOn();
  static std::string_view MouseReportingOff();

 private:
  struct Position {
    int column = 1;  // 1-based
    int row = 1;
    bool operator==(const Position&) const = default;
  };

  void DrawCells(const emulated::ScreenImage& frame, std::string& out);
  void DrawRow(const emulated::ScreenImage& frame, int row, std::string& out);
  void MoveTo(Position target, const emulated::ScreenImage& frame, std::string& out);
  void WriteCell(const emulated::ScreenImage& frame, Position at, std::string& out);
  void PlaceCursor(const emulated::ScreenImage& frame, std::string& out);

  ColourMode colourMode_;
  uint8_t cellHeightLines_;
  // The frame the terminal shows; empty when the next frame is drawn whole.
  std::vector<uint8_t> shown_;
  int columns_ = 0;
  int rows_ = 0;
  // What the terminal is known to hold; nullopt where it is unknown.
  std::optional<Position> position_;
  std::optional<uint8_t> attribute_;
  std::optional<bool> cursorVisible_;
  std::optional<CursorShape> visibleShape_;
};

}  // namespace terminal
