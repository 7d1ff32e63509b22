// What INT 21h 4B00h reads from its caller: DS:DX the program's ASCIIZ path, ES:BX the
// parameter block, which points at the command tail and the two file control blocks. The shell's
// Launch and the DOS test programs run their children through it alike.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dos_calls.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "text/short_string.h"

namespace launcher {

// The parameter block, in DOS's layout.
struct ExecParameterBlock {
  uint16_t environment = 0;  // 0: a copy of the caller's environment
  pc::FarPtr commandTail;
  pc::FarPtr firstFcb;
  pc::FarPtr secondFcb;
};
static_assert(sizeof(ExecParameterBlock) == pc::ExecParameterBlockBytes);
static_assert(offsetof(ExecParameterBlock, environment) == pc::ExecEnvironment);
static_assert(offsetof(ExecParameterBlock, commandTail) == pc::ExecCommandTail);
static_assert(offsetof(ExecParameterBlock, firstFcb) == pc::ExecFirstFcb);
static_assert(offsetof(ExecParameterBlock, secondFcb) == pc::ExecSecondFcb);

// The most of a path and of a tail that DOS takes.
constexpr uint8_t ExecPathLimit = 79;
constexpr uint8_t ExecTailLimit = 126;

// DOS reads it during the call, so it lies in the PC's memory (the program's data or a heap block),
// not in a host's: the emulated PC can hand DOS nothing else.
struct ExecRequest {
  ExecParameterBlock parameters;
  uint8_t path[ExecPathLimit + 1] = {};  // ASCIIZ
  uint8_t tail[ExecTailLimit + 2] = {};  // a count, the characters, a carriage return
};

// Writes `path` and `tail`, each cut to what DOS takes, and points the parameter block at the
// tail, at `environment` and at the two file control blocks, which the caller fills.
inline void BuildExecRequest(ExecRequest& request, text::TextView path, text::TextView tail,
                             uint16_t environment, pc::FarPtr firstFcb, pc::FarPtr secondFcb) {
  uint8_t pathLength = path.length < ExecPathLimit ? path.length : ExecPathLimit;
  for (uint8_t i = 0; i < pathLength; ++i)
    request.path[i] = path[i];
  request.path[pathLength] = 0;
  uint8_t tailLength = tail.length < ExecTailLimit ? tail.length : ExecTailLimit;
  request.tail[0] = tailLength;
  for (uint8_t i = 0; i < tailLength; ++i)
    request.tail[1 + i] = tail[i];
  request.tail[1 + tailLength] = '\r';

  ExecParameterBlock& parameters = request.parameters;
  parameters.environment = environment;
  parameters.commandTail = pc::FarAddressOf(request.tail);
  parameters.firstFcb = firstFcb;
  parameters.secondFcb = secondFcb;
}

// INT 21h 4B00h: 0 when the program ran and ended, else DOS's error code (2 file not found, 8
// not enough memory, ...).
inline uint16_t Execute(const ExecRequest& request) {
  return dos::Execute(pc::FarAddressOf(request.path), pc::FarAddressOf(&request.parameters));
}

}  // namespace launcher
