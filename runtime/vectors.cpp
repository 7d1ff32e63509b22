// The interrupt vectors through DOS (INT 21h 35h and 25h).
#include "runtime/vectors.h"

#include <cstdint>

#include "platform/dos_calls.h"
#include "platform/pc.h"

namespace runtime {

namespace {

// The vectors a DOS language run-time takes over or that a child may change behind it.
constexpr uint8_t SavedNumbers[SavedVectorCount] = {0x00, 0x02, 0x1B, 0x21, 0x23, 0x24, 0x34,
                                                    0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B,
                                                    0x3C, 0x3D, 0x3E, 0x3F, 0x75};

SavedVector saved[SavedVectorCount];

}  // namespace

SavedVector* SavedVectors() {
  return saved;
}

pc::FarPtr SavedVectorOf(uint8_t number) {
  for (const SavedVector& entry : saved) {
    if (entry.number == number) return entry.address;
  }
  return {};
}

void SaveVectors() {
  for (uint8_t i = 0; i < SavedVectorCount; ++i) {
    saved[i] = SavedVector{SavedNumbers[i], GetVector(SavedNumbers[i])};
  }
}

void RestoreVectors() {
  for (const SavedVector& entry : saved)
    SetVector(entry.number, entry.address);
}

pc::FarPtr GetVector(uint8_t number) {
  return dos::GetVector(number);
}

void SetVector(uint8_t number, pc::FarPtr address) {
  dos::SetVector(number, address);
}

}  // namespace runtime
