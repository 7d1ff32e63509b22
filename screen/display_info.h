// What the program runs on: the display adapter and monitor, where text-mode video memory lies and
// how many rows the display has. Detected once at start-up; the program never changes the mode.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace screen {

// AdapterKind codes.
constexpr uint8_t NoDisplay = 0;
constexpr uint8_t MdaDisplay = 1;
constexpr uint8_t CgaDisplay = 2;  // also every combination not listed here
constexpr uint8_t McgaMonoDisplay = 3;
constexpr uint8_t McgaColourDisplay = 4;
constexpr uint8_t EgaMonoDisplay = 5;
constexpr uint8_t EgaColourDisplay = 6;
constexpr uint8_t VgaMonoDisplay = 7;
constexpr uint8_t VgaColourDisplay = 8;

class DisplayInfo {
 public:
  DisplayInfo();  // runs the detection

  bool IsColour() const;
  pc::FarPtr VideoBase() const { return pc::MakeFar(videoSegment_, 0); }
  uint8_t Columns() const { return columns_; }  // always 80
  uint8_t Rows() const { return rows_; }        // at start-up
  uint8_t AdapterKind() const { return adapterKind_; }
  uint8_t VideoMode() const;  // asked of the BIOS anew on each call

 private:
  bool cga_ = false;  // set for a CGA adapter, as AdapterKind() also tells
  uint8_t columns_ = 0;
  uint8_t rows_ = 0;
  uint16_t videoSegment_ = 0;
  uint8_t adapterKind_ = 0;
  uint8_t reserved_ = 0;
};

// Created on the heap by StartDisplayDetection(), the first start-up step after the run-time's.
// Fixed by the toolkit's design (controls/README.md): a global for the whole run.
extern DisplayInfo* MainDisplay;
void StartDisplayDetection();

}  // namespace screen
