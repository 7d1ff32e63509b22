// The swap file, in the folder that the caller put into the path, open only while the image
// moves: made by INT 21h 5Ah, which adds the name to the path.
#include <cstdint>

#include "launcher/resident/image_swap.h"
#include "launcher/resident/swap_places.h"
#include "platform/dos_calls.h"
#include "platform/pc.h"

namespace launcher {

namespace {

// Whole paragraphs, so that each piece starts at offset 0 of a segment of its own.
constexpr uint16_t PieceParagraphs = 0x0800;  // 32 KB

pc::FarPtr PathOf(const ImageSwap& swap) {
  return pc::FarAddressOf(swap.path);
}

// Writes or reads the whole image; false when DOS moves fewer bytes than asked, which for a
// write is a full disk.
bool Transfer(const ImageSwap& swap, uint16_t handle, bool toFile) {
  for (uint16_t done = 0; done < swap.paragraphs;) {
    uint16_t paragraphs = uint16_t(swap.paragraphs - done);
    if (paragraphs > PieceParagraphs) paragraphs = PieceParagraphs;
    uint16_t bytes = uint16_t(paragraphs * 16);
    pc::FarPtr piece = pc::MakeFar(uint16_t(swap.segment + done), 0);
    dos::Answer moved =
        toFile ? dos::WriteFile(handle, piece, bytes) : dos::ReadFile(handle, piece, bytes);
    if (!moved.ok || moved.value != bytes) return false;
    done = uint16_t(done + paragraphs);
  }
  return true;
}

void Remove(ImageSwap& swap) {
  dos::DeleteFile(PathOf(swap));
}

// The file made empty and closed at once, so that each move opens it alike.
bool Take(ImageSwap& swap) {
  if (swap.path[0] == 0) return false;
  dos::Answer made = dos::CreateUniqueFile(PathOf(swap));
  if (!made.ok) return false;
  dos::CloseFile(made.value);
  return true;
}

bool Move(ImageSwap& swap, bool toFile) {
  dos::Answer opened = dos::OpenFile(PathOf(swap), toFile ? 1 : 0);
  if (!opened.ok) return false;
  bool moved = Transfer(swap, opened.value, toFile);
  dos::CloseFile(opened.value);
  return moved;
}

}  // namespace

const SwapPlaceOperations FilePlace = {&Take, &Move, &Remove};

}  // namespace launcher
