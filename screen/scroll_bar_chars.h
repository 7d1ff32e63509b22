// The characters of scroll bars. Only the vertical bar is drawn, so the left and right arrows
// are never shown.
#pragma once

#include <cstdint>

namespace screen {

class ScrollBarChars {
 public:
  ScrollBarChars(uint8_t up, uint8_t down, uint8_t left, uint8_t right, uint8_t thumb,
                 uint8_t track)
      : up_(up), down_(down), left_(left), right_(right), thumb_(thumb), track_(track) {}

  uint8_t UpArrow() const { return up_; }
  uint8_t DownArrow() const { return down_; }
  uint8_t LeftArrow() const { return left_; }
  uint8_t RightArrow() const { return right_; }
  uint8_t Thumb() const { return thumb_; }
  uint8_t Track() const { return track_; }

 private:
  uint8_t up_;
  uint8_t down_;
  uint8_t left_;
  uint8_t right_;
  uint8_t thumb_;
  uint8_t track_;
};

// Created on the heap by the screen module's start-up, right after MainScreen, with
// 18h, 19h, 1Bh, 1Ah, 08h, B0h (↑ ↓ ← → ◘ ░).
// Fixed by the toolkit's design (controls/README.md): a global for the whole run.
extern ScrollBarChars* MainScrollBarChars;

}  // namespace screen
