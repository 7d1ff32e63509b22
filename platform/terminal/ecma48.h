// The ECMA-48 sequences that the renderer writes, each in its shortest form (a parameter at its
// default left out), and the one SGR that changes the terminal from one PC attribute to another in
// each colour mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/terminal_capabilities.h"

namespace terminal {

// The text-mode attribute byte: foreground in bits 0-3 (bit 3 the bright half), background in
// bits 4-6, blink in bit 7.
inline constexpr uint8_t BrightBit = 0x08;
inline constexpr uint8_t BlinkBit = 0x80;

inline bool Bright(uint8_t attribute) {
  return (attribute & BrightBit) != 0;
}
inline bool Blinks(uint8_t attribute) {
  return (attribute & BlinkBit) != 0;
}

// An MDA's attributes: 00h shows nothing, 01h is underlined, 70h reversed, and every other one
// is normal, 07h; bit 3 is intensity and bit 7 blink on each that shows. A cell that shows nothing
// looks like a normal blank, and is drawn so. Without colour the renderer keeps each attribute as
// its look, one attribute for all that look the same.
inline constexpr uint8_t MonoNormal = 0x07;
bool MonochromeShows(uint8_t attribute);
uint8_t MonochromeLook(uint8_t attribute);

inline constexpr std::string_view EraseToEndOfLine = "\x1b[K";
inline constexpr std::string_view FullScrollRegion = "\x1b[r";
// Attributes reset first: the screen is cleared in the terminal's own background, and the first
// SGR after it names every part.
inline constexpr std::string_view ClearScreen = "\x1b[0m\x1b[2J";

// CUP, ESC[H for the home cell.
std::string CursorPosition(int column, int row);
// A relative move, an absolute column or a count of lines: ESC[C moves one column, ESC[5C five.
std::string CsiCount(int count, char final, int omittedCount);
// DECSTBM, the scroll margins.
std::string ScrollMargins(int top, int bottom);

// The one SGR that changes the terminal from `from` (nullopt: unknown) to `to` in the
// capabilities' colour mode (`to` a look, in monochrome), naming only the parts that differ where
// the terminal can turn parts off.
void AppendAttributeChange(std::string& out, const TerminalCapabilities& capabilities,
                           std::optional<uint8_t> from, uint8_t to);

}  // namespace terminal
