// The verdict on one file, from its bytes fed in the chunks that it is read in: the test marker
// KELVORIN-TEST-VIRUS anywhere (across the chunks' edges too), or the EICAR anti-virus test file
// (its 68 bytes at the start, then at most white space, 128 bytes in all), as the host
// demonstration scanner finds them.
#pragma once

#include <cstdint>

#include "text/short_string.h"

namespace miravelt_dos {

class FileVerdict {
 public:
  void Feed(const uint8_t* bytes, uint16_t count);
  // Once the marker is found nothing more needs reading.
  bool MarkerFound() const { return markerFound_; }
  // The virus's name once the whole file was fed; empty when clean.
  text::TextView VirusName() const;

 private:
  static constexpr uint8_t LongestEicarFile = 128;

  uint32_t bytes_ = 0;
  bool markerFound_ = false;
  uint8_t matched_ = 0;  // the marker's characters that end the bytes so far
  uint8_t start_[LongestEicarFile];
};

}  // namespace miravelt_dos
