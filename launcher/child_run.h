// The part of a run that happens while the child has the memory: the output hook put on INT 21h,
// the image of the shell swapped out and the block shrunk to the resident part, INT 21h 4B00h,
// and the image brought back. It runs as the resident part (pc::RunResident), on a copy of its
// ChildRun in the memory that stays, because the rest of the shell, its stack among it, may be
// away while it runs.
#pragma once

#include <cstdint>

#include "launcher/console_window.h"
#include "launcher/exec_request.h"
#include "launcher/swap/image_swap.h"
#include "platform/pc.h"

namespace launcher {

constexpr uint8_t FcbBytes = 37;  // a whole file control block, whatever DOS copies of it

struct ChildRun {
  // Filled by the caller: the request with its two FCBs parsed (the resident part points the
  // parameter block at its own copies), the environment of the child.
  ExecRequest exec;
  uint8_t firstFcb[FcbBytes] = {};
  uint8_t secondFcb[FcbBytes] = {};

  // The window to draw the child's output in, with the chain of the hook; without it INT 21h
  // stays as it is.
  bool capture = false;
  CaptureWindow window;
  pc::FarPtr chain;
  // INT 21h as the program found it at start, put back before an end of the program here.
  pc::FarPtr startupDosVector;

  // The block's size while the child runs with the image in memory, and the image that may go
  // (no paragraphs: it stays).
  uint16_t keepParagraphs = 0;
  ImageSwap swap;

  // Answered: the execution call's 0 or DOS error code.
  uint16_t dosError = 0;
};

static_assert(sizeof(ChildRun) <= pc::ResidentRequestBytes);

// Runs the child. When the image cannot go anywhere, or the block does not shrink to the
// resident part, it stays and the block keeps keepParagraphs. When it went and cannot come back
// whole (DOS does not give the memory back, or it comes back changed), the program ends here with
// a message in the window and exit code 255, INT 21h put back as at start.
void RunChild(ChildRun& run);

}  // namespace launcher
