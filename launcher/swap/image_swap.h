// The shell's image out of conventional memory while a child runs in it: written to extended
// memory through the XMS driver when there is one, else to expanded memory, else to a file, and
// read back with a checksum. Each place answers false when it cannot take the image and leaves
// nothing of it behind, so the caller can keep the image in memory instead.
//
// An ImageSwap lies in the memory that stays while the child runs: the driver reads the move
// structure and DOS the file's name from it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace launcher {

enum class SwapPlace : uint8_t { None, ExtendedMemory, ExpandedMemory, File };

// The XMS driver's move structure (function 0Bh). Handle 0 stands for conventional memory, the
// offset then being a real-mode address, offset in the low word.
struct XmsMove {
  uint16_t lengthLow = 0;
  uint16_t lengthHigh = 0;
  uint16_t sourceHandle = 0;
  pc::FarPtr sourceOffset;
  uint16_t targetHandle = 0;
  pc::FarPtr targetOffset;
};
static_assert(sizeof(XmsMove) == pc::XmsMoveBytes);
static_assert(offsetof(XmsMove, sourceHandle) == pc::XmsMoveSourceHandle);
static_assert(offsetof(XmsMove, sourceOffset) == pc::XmsMoveSourceOffset);
static_assert(offsetof(XmsMove, targetHandle) == pc::XmsMoveDestinationHandle);
static_assert(offsetof(XmsMove, targetOffset) == pc::XmsMoveDestinationOffset);

// A folder as DOS takes it in a path (67 characters), a backslash, the 12 of the name that
// INT 21h 5Ah makes, and the closing zero.
constexpr uint8_t SwapPathBytes = 82;

struct ImageSwap {
  // The image: whole paragraphs from this segment up, offset 0.
  uint16_t segment = 0;
  uint16_t paragraphs = 0;
  // The swap file's folder, ASCIIZ and ending in a backslash, filled before SwapOut; an empty
  // one allows no file. SwapOut adds the file's name.
  uint8_t path[SwapPathBytes] = {};

  SwapPlace place = SwapPlace::None;
  uint32_t checksum = 0;
  pc::FarPtr xmsEntry;
  uint16_t handle = 0;  // the XMS or EMS handle
  uint16_t pageFrame = 0;
  XmsMove move;
};

// Writes the image to the first place that takes it whole; false when none does.
bool SwapOut(ImageSwap& swap);

// Reads the image back and frees its place (the file removed); false when what came back is not
// what went out, or could not be read.
bool SwapIn(ImageSwap& swap);

// Frees the place without reading the image back.
void DiscardSwap(ImageSwap& swap);

}  // namespace launcher
