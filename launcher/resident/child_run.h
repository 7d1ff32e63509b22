// What crosses into the resident part: the request that the rest of the shell fills before a
// child runs and hands to pc::RunResident, which copies it into the memory that stays. The
// resident part (this folder) works on that copy alone, since the rest of the shell, its stack
// and heap among it, may be away while the child runs. Nothing else of this folder is for the
// rest of the shell but ResizeProgramBlock, which both sides call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "launcher/exec_request.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace launcher {

// The rectangle of the screen that the child's console output is drawn in, 0-based as the BIOS
// counts, with the cursor that the output hook starts from.
struct CaptureWindow {
  uint8_t left = 0;
  uint8_t top = 0;
  uint8_t right = 79;     // inclusive
  uint8_t bottom = 24;    // inclusive
  uint8_t colour = 0x07;  // of every cell written and of the line that scrolling brings in
  // The only cursor the hook believes; it never rests outside the window.
  uint8_t cursorColumn = 0;
  uint8_t cursorRow = 0;
  pc::FarPtr previousVector;  // INT 21h as RunCaptured found it
};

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

// The image of the rest of the shell and the place it waits in. It lies in the memory that stays
// while the child runs: the driver reads the move structure and DOS the file's name from it.
struct ImageSwap {
  // The image: whole paragraphs from this segment up, offset 0.
  uint16_t segment = 0;
  uint16_t paragraphs = 0;
  // The swap file's folder, ASCIIZ and ending in a backslash, filled by the rest of the shell;
  // an empty one allows no file. The resident part adds the file's name.
  uint8_t path[SwapPathBytes] = {};

  SwapPlace place = SwapPlace::None;
  uint32_t checksum = 0;
  pc::FarPtr xmsEntry;
  uint16_t handle = 0;  // the XMS or EMS handle
  uint16_t pageFrame = 0;
  XmsMove move;
};

constexpr uint8_t FcbBytes = 37;  // a whole file control block, whatever DOS copies of it

// The run of one child: the output hook put on INT 21h, the image swapped out and the block
// shrunk to the resident part, INT 21h 4B00h, and the image brought back. When the image cannot
// go anywhere, or the block does not shrink to the resident part, it stays and the block keeps
// keepParagraphs. When it went and cannot come back whole (DOS does not give the memory back, or
// it comes back changed), the program ends there with a message in the window and exit code 255,
// INT 21h put back as at start.
struct ChildRun {
  // Filled by the caller: the request with its two FCBs parsed (the resident part points the
  // parameter block at its own copies), the environment of the child.
  ExecRequest exec;
  uint8_t firstFcb[FcbBytes] = {};
  uint8_t secondFcb[FcbBytes] = {};

  // The window to draw the child's output in, with the chain of the hook; without it INT 21h
  // stays as it is. The hook's window is set from this alone.
  bool capture = false;
  CaptureWindow window;
  pc::FarPtr chain;
  // INT 21h as the program found it at start, put back before an end of the program there.
  pc::FarPtr startupDosVector;

  // The block's size while the child runs with the image in memory, and the image that may go
  // (no paragraphs: it stays).
  uint16_t keepParagraphs = 0;
  ImageSwap swap;

  // Answered: the execution call's 0 or DOS error code.
  uint16_t dosError = 0;
};

static_assert(sizeof(ChildRun) <= pc::ResidentRequestBytes);

// INT 21h 4Ah on the program's block, which both sides resize: Launch shrinks it before a run and
// grows it after, the resident part shrinks it to itself and back around the swap.
// `paragraphs` gets the BX that DOS returns, which on a refusal is the largest size possible.
// Defined in a file of its own (program_block.cpp), so that on MS-DOS each side links its own
// copy and neither links the other's code with it.
bool ResizeProgramBlock(uint16_t& paragraphs);

}  // namespace launcher
