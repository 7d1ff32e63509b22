/*
 * Passes the program's own segment to DOS to resize its block.
 */
#include <cstdint>

#include "launcher/resident/child_run.h"
#include "platform/dos_calls.h"
#include "platform/pc.h"

namespace launcher {

// The requested size may be overwritten by DOS's answer.
bool ResizeProgramBlock(uint16_t& paragraphs) {
  return dos::ResizeBlock(pc::ProgramSegment(), paragraphs);
}

}  // namespace launcher
