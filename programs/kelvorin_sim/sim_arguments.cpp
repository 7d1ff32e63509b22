/*
 * Walks the command line once and stores values as strings; only the script's file is read here,
 * while machine, memory and scanner values are left for SetUpMachine to judge. The first error
 * ends the walk, and a run needs exactly one script.
 */
#include "programs/kelvorin_sim/sim_arguments.h"

#include <string_view>

#include "programs/kelvorin_sim/regular_file.h"
#include "tools/script/script.h"

namespace sim {

namespace {

// The options that take a value and only keep it.
std::optional<std::string>* ValueOption(std::string_view name, SimArguments& arguments) {
  if (name == "--machine") return &arguments.machine;
  if (name == "--rows") return &arguments.rows;
  if (name == "--mouse") return &arguments.mouse;
  if (name == "--xms") return &arguments.xms;
  if (name == "--ems") return &arguments.ems;
  if (name == "--scanner") return &arguments.scannerFile;
  if (name == "--scanner-via") return &arguments.scannerVia;
  return nullptr;
}

}  // namespace

script::Result<SimArguments> ReadArguments(int argc, const char* const* argv) {
  script::Result<SimArguments> result;
  SimArguments& arguments = result.value;
  auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Returns at once, without asking for a script or looking at what follows; an error earlier on
    // the line still wins.
    if (arg == "--help") {
      arguments.help = true;
      return result;
    }
    if (arg == "--scanner-wait") {
      arguments.scannerWait = true;
      continue;
    }
    if (arg == "--english") {
      arguments.english = true;
      continue;
    }
    bool known = ValueOption(arg, arguments) || arg == "--script" || arg == "-e" ||
                 arg == "--env" || arg == "--unset";
    if (!known) return fail("unknown option " + script::Quoted(arg));
    if (i + 1 >= argc) return fail(std::string(arg) + " needs a value");
    // Taken whatever it looks like: in "--rows --help" the rows become "--help".
    std::string value = argv[++i];
    // A repeated option overwrites the earlier value, so the last one counts.
    if (std::optional<std::string>* target = ValueOption(arg, arguments)) {
      *target = value;
    } else if (arg == "--env" || arg == "--unset") {
      if (arg == "--env" && value.find('=') == std::string::npos)
        return fail("--env takes NAME=VALUE, not " + script::Quoted(value));
      // The flag is true for --env and false for --unset; one list for both keeps their order.
      arguments.environmentChanges.emplace_back(arg == "--env", value);
    } else {
      if (arg == "--script") {
        script::Result<std::string> file = ReadRegularFile(value);
        if (!file.ok())
          return fail("cannot read the script " + script::Quoted(value) + ": " + file.error);
        value = std::move(file.value);
      }
      // Tests that a script was given, not that it has text: -e '' counts as one.
      if (arguments.script) return fail("one script only: --script or -e");
      arguments.script = std::move(value);
    }
  }
  if (!arguments.script) return fail("no script: give --script FILE or -e 'EVENTS'");
  return result;
}

}  // namespace sim
