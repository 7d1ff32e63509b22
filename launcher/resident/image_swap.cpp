#include "launcher/resident/image_swap.h"

#include <cstdint>

#include "launcher/resident/swap_places.h"
#include "platform/pc.h"

namespace launcher {

namespace {

constexpr uint8_t ParagraphWords = 8;

// In the order they are tried, the fastest first, the disk last: the order of SwapPlace after
// None.
const SwapPlaceOperations* const Places[] = {&ExtendedMemoryPlace, &ExpandedMemoryPlace,
                                             &FilePlace};
static_assert(uint8_t(SwapPlace::ExtendedMemory) == 1 && uint8_t(SwapPlace::ExpandedMemory) == 2 &&
              uint8_t(SwapPlace::File) == 3);

// For a place that holds the image, not None.
const SwapPlaceOperations& OperationsOf(SwapPlace place) {
  return *Places[uint8_t(place) - 1];
}

// Each word is added to the sum turned by five bits, so that a word moved, lost or changed in
// any bit changes the result.
uint32_t ImageChecksum(uint16_t segment, uint16_t paragraphs) {
  uint32_t sum = 0;
  for (uint16_t p = 0; p < paragraphs; ++p) {
    for (uint8_t w = 0; w < ParagraphWords; ++w) {
      uint16_t word = pc::PeekWord(pc::MakeFar(uint16_t(segment + p), uint16_t(w * 2)));
      sum = ((sum << 5) | (sum >> 27)) + word;
    }
  }
  return sum;
}

}  // namespace

bool SwapOut(ImageSwap& swap) {
  swap.checksum = ImageChecksum(swap.segment, swap.paragraphs);
  for (uint8_t i = 0; i < sizeof Places / sizeof Places[0]; ++i) {
    const SwapPlaceOperations& place = *Places[i];
    if (!place.take(swap)) continue;
    if (place.move(swap, true)) {
      swap.place = SwapPlace(i + 1);
      return true;
    }
    place.free(swap);
  }
  swap.place = SwapPlace::None;
  return false;
}

bool SwapIn(ImageSwap& swap) {
  SwapPlace place = swap.place;
  swap.place = SwapPlace::None;
  if (place == SwapPlace::None) return true;
  const SwapPlaceOperations& operations = OperationsOf(place);
  bool moved = operations.move(swap, false);
  operations.free(swap);
  return moved && ImageChecksum(swap.segment, swap.paragraphs) == swap.checksum;
}

void DiscardSwap(ImageSwap& swap) {
  if (swap.place != SwapPlace::None) OperationsOf(swap.place).free(swap);
  swap.place = SwapPlace::None;
}

}  // namespace launcher
