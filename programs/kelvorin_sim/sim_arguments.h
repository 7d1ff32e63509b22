// kelvorin-sim's command line, read as given: which options came with which values, the script's
// text. What the values mean is the machine set-up's (machine_set_up.h).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/script/result.h"

namespace sim {

struct SimArguments {
  bool help = false;  // --help: nothing else is read
  std::optional<std::string> machine, rows, mouse, xms, ems, scannerFile, scannerVia;
  bool scannerWait = false;
  bool english = false;  // --english: the shell's English texts
  // --env NAME=VALUE (true) and --unset NAME (false), in their order.
  std::vector<std::pair<bool, std::string>> environmentChanges;
  std::optional<std::string> script;  // the events: -e's, or the --script file's bytes
};

// The arguments, or a message about the first that is bad; a --script file is read where it
// comes.
script::Result<SimArguments> ReadArguments(int argc, const char* const* argv);

}  // namespace sim
