// What the emulated DOS keeps between calls: the process that runs, its disk transfer address,
// the return code of the last child, the second half of an extended key read through 06h, the
// programs on the drive and every execution asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/emulated/program_registry.h"
#include "platform/pc.h"

namespace emulated {

// One INT 21h 4B00h as the caller gave it: the path, and the text of the command tail.
struct Execution {
  std::string path;
  std::string tail;
};

struct DosState {
  uint16_t currentPsp = 0;
  pc::FarPtr dta;
  uint16_t returnCode = 0;  // AL the exit code, AH how the program ended (0: through 4Ch)
  // The scan code of an extended key that 06h input gave as 00h, for its next call.
  std::optional<uint8_t> pendingScanCode;
  ProgramRegistry programs;
  std::vector<Execution> executions;
};

}  // namespace emulated
