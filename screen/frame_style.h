// The characters of a frame. Styles 0-5 name a set of ten characters; style 6 is the title-bar
// box, drawn differently; every other style n uses the character n in all ten positions (219
// gives a frame of full blocks).
#pragma once

#include <cstdint>

#include "screen/text_screen.h"

namespace screen {

constexpr FrameStyle BlankFrame = 0;
constexpr FrameStyle SingleFrame = 1;
constexpr FrameStyle DoubleFrame = 2;
constexpr FrameStyle DoubleSidesFrame = 3;
constexpr FrameStyle DoubleTopFrame = 4;
constexpr FrameStyle SingleTopLeftFrame = 5;
constexpr FrameStyle TitleBarFrame = 6;

// The ten positions of a style.
struct FrameChars {
  uint8_t topLeft;
  uint8_t top;
  uint8_t topRight;
  uint8_t left;
  uint8_t rightTee;  // right end of a title separator
  uint8_t bottomRight;
  uint8_t bottomLeft;
  uint8_t leftTee;  // left end of a title separator
  uint8_t right;
  uint8_t bottom;
};

// For TitleBarFrame, the characters of code 6; the title-bar box does not use them.
FrameChars FrameCharsOf(FrameStyle style);

}  // namespace screen
