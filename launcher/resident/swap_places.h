// The three places an image can wait in, tried in this order. Each is the same three steps, so
// that SwapOut and SwapIn go through them alike: room taken for the whole image, the image moved
// in or back out, the room given back.
#pragma once

#include "launcher/resident/image_swap.h"

namespace launcher {

struct SwapPlaceOperations {
  // False when the place cannot hold the whole image; nothing is taken then.
  bool (*take)(ImageSwap& swap);
  // False when the place moved less than the whole image.
  bool (*move)(ImageSwap& swap, bool toPlace);
  void (*free)(ImageSwap& swap);
};

extern const SwapPlaceOperations ExtendedMemoryPlace;
extern const SwapPlaceOperations ExpandedMemoryPlace;
extern const SwapPlaceOperations FilePlace;

}  // namespace launcher
