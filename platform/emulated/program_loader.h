// DOS's memory as it stands when the program starts, laid out as DOSBox lays it out: DOS's own
// block, the environment block and the program's block, each after its memory control block
// (MCB), then one free block up to the top of conventional memory. The program's block holds its
// segment prefix (PSP), an image area for its code and data, and the heap, and ends exactly where
// the heap ends, as the program's start-up would size it.
#pragma once

#include <cstdint>

#include "platform/emulated/dos_structures.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace emulated {

class Memory;
struct Profile;

constexpr uint16_t FirstMcbSegment = 0x0170;
constexpr uint16_t EnvironmentSegment = 0x0181;
// At least this much room for the environment, as DOS gives it; a larger one grows the block.
constexpr uint16_t EnvironmentMinimumParagraphs = 0x10;
constexpr uint16_t ImageParagraphs = 0x0800;  // 32 KB for the program's code and data
// The start of the image stands for the resident part, which stays while a child runs: 8 KB with
// the PSP, as on MS-DOS. pc::RunResident's request is copied to its start.
constexpr uint16_t ResidentParagraphs = 0x0200;
static_assert(ResidentParagraphs > pc::PspParagraphs && ResidentParagraphs < ImageParagraphs);
constexpr uint16_t MemoryTopSegment = 0xA000;
constexpr const char ProgramPath[] = "C:\\KELVORIN.EXE";
constexpr const char ProgramMcbName[pc::McbNameBytes] = {'K', 'E', 'L', 'V', 'O', 'R', 'I', 'N'};

struct ProgramLayout {
  uint16_t programSegment = 0;  // the PSP
  uint16_t imageSegment = 0;    // right after the PSP
  uint32_t heapLinear = 0;      // paragraph-aligned
  uint32_t heapBytes = 0;       // the profile's, rounded up to whole paragraphs
};

// Writes the MCB chain, the environment and the PSP for `profile` and says where things lie.
ProgramLayout LoadProgram(Memory& memory, const Profile& profile);

}  // namespace emulated
