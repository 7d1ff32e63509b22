#include "scanners/miravelt_dos/file_verdict.h"

#include "text/cp866_literal.h"

namespace miravelt_dos {

namespace {

using text::operator""_cp866;

// The marker and the EICAR file are kept in halves, so that this program, read by itself, is
// neither the marked file nor the test file.
constexpr auto MarkerFirstHalf = "KELVORIN-TEST"_cp866;
constexpr auto MarkerSecondHalf = "-VIRUS"_cp866;
constexpr uint8_t MarkerLength = MarkerFirstHalf.Length() + MarkerSecondHalf.Length();
constexpr auto MarkerVirus = "Test.Kelvorin"_cp866;
constexpr auto EicarVirus = "EICAR-Test-File"_cp866;
constexpr auto EicarFirstHalf = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$"_cp866;
constexpr auto EicarSecondHalf = "EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*"_cp866;
constexpr uint8_t EicarPaddingBytes[] = {' ', '\t', '\r', '\n', 0x1A};

uint8_t MarkerAt(uint8_t index) {
  return index < MarkerFirstHalf.Length()
             ? MarkerFirstHalf[index]
             : MarkerSecondHalf[uint8_t(index - MarkerFirstHalf.Length())];
}

bool Matches(const uint8_t* at, text::TextView part) {
  for (uint8_t i = 0; i < part.length; ++i)
    if (at[i] != part[i]) return false;
  return true;
}

}  // namespace

void FileVerdict::Feed(const uint8_t* bytes, uint16_t count) {
  for (uint16_t i = 0; i < count && !markerFound_; ++i) {
    uint8_t c = bytes[i];
    if (bytes_ < LongestEicarFile) start_[bytes_] = c;
    ++bytes_;
    // No start of the marker is also an end of it (its one "K" is its first letter), so a
    // mismatch starts the match afresh.
    if (c == MarkerAt(matched_)) {
      markerFound_ = ++matched_ == MarkerLength;
    } else {
      matched_ = c == MarkerAt(0) ? 1 : 0;
    }
  }
}

text::TextView FileVerdict::VirusName() const {
  if (markerFound_) return MarkerVirus;
  constexpr uint8_t eicarLength = EicarFirstHalf.Length() + EicarSecondHalf.Length();
  if (bytes_ < eicarLength || bytes_ > LongestEicarFile) return {};
  if (!Matches(start_, EicarFirstHalf) ||
      !Matches(start_ + EicarFirstHalf.Length(), EicarSecondHalf))
    return {};
  for (uint8_t i = eicarLength; i < bytes_; ++i) {
    bool padding = false;
    for (uint8_t blank : EicarPaddingBytes)
      padding = padding || start_[i] == blank;
    if (!padding) return {};
  }
  return EicarVirus;
}

}  // namespace miravelt_dos
