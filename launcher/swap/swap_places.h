// The three places an image can wait in, tried in this order. Store writes the whole image or
// frees what it took; Load reads it back and frees the place, whether the read worked or not.
#pragma once

#include "launcher/swap/image_swap.h"

namespace launcher {

struct SwapPlaceOperations {
  bool (*store)(ImageSwap& swap);
  bool (*load)(ImageSwap& swap);
  void (*free)(ImageSwap& swap);
};

extern const SwapPlaceOperations ExtendedMemoryPlace;
extern const SwapPlaceOperations ExpandedMemoryPlace;
extern const SwapPlaceOperations FilePlace;

}  // namespace launcher
