// The interrupt vectors that the run-time saves at start and puts back at termination, and the
// DOS calls that read and set a vector (INT 21h functions 35h and 25h).
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace runtime {

struct SavedVector {
  uint8_t number = 0;
  pc::FarPtr address;
};

// 00h, 02h, 1Bh, 21h, 23h, 24h, 34h..3Fh and 75h, in this order.
constexpr uint8_t SavedVectorCount = 19;

// The table as saved at start. The launcher exchanges its entries with the current vectors
// around a child's run, so its contents are not constant.
SavedVector* SavedVectors();
pc::FarPtr SavedVectorOf(uint8_t number);  // the saved address; null for a vector not saved

void SaveVectors();
void RestoreVectors();

pc::FarPtr GetVector(uint8_t number);
void SetVector(uint8_t number, pc::FarPtr address);

}  // namespace runtime
