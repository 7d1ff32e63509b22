// kelvorin-keys (-e 'EVENTS' | --script FILE) -o KEYS.BIN
//
// Writes the events of a script (tools/script/script.h) as the events file that the DOSBox key
// harness plays. Exit status: 0 written; 1 a file could not be read or written; 2 bad arguments, or
// events that do not parse or that the harness cannot play.
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/script/event_file.h"
#include "tools/script/file_bytes.h"
#include "tools/script/script.h"

namespace {

constexpr int FileFailed = 1;
constexpr int BadInput = 2;

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "kelvorin-keys: %s\n", message.c_str());
  return status;
}

struct Arguments {
  std::string events;      // -e
  std::string scriptPath;  // --script
  std::string outputPath;  // -o
  bool haveEvents = false;
};

// False on anything but exactly one source of events and one output.
bool ParseArguments(int argc, char** argv, Arguments& arguments) {
  for (int i = 1; i < argc; ++i) {
    std::string_view option = argv[i];
    if (i + 1 == argc) return false;
    std::string value = argv[++i];
    if (option == "-e" && !arguments.haveEvents) {
      arguments.events = value;
      arguments.haveEvents = true;
    } else if (option == "--script" && !arguments.haveEvents) {
      arguments.scriptPath = value;
      arguments.haveEvents = true;
    } else if (option == "-o" && arguments.outputPath.empty()) {
      arguments.outputPath = value;
    } else {
      return false;
    }
  }
  return arguments.haveEvents && !arguments.outputPath.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!ParseArguments(argc, argv, arguments))
    return Fail(BadInput, "usage: kelvorin-keys (-e 'EVENTS' | --script FILE) -o KEYS.BIN");
  std::string source = "-e";
  if (!arguments.scriptPath.empty()) {
    std::optional<std::vector<uint8_t>> script = script::ReadFileBytes(arguments.scriptPath);
    if (!script) return Fail(FileFailed, "cannot read " + arguments.scriptPath);
    arguments.events.assign(script->begin(), script->end());
    source = arguments.scriptPath;
  }
  script::Result<std::vector<script::Event>> events = script::ParseScript(arguments.events);
  if (!events.ok()) return Fail(BadInput, source + ": " + events.error);
  script::Result<std::vector<uint8_t>> file = script::EncodeEventFile(events.value);
  if (!file.ok()) return Fail(BadInput, source + ": " + file.error);
  if (!script::WriteFileBytes(arguments.outputPath, file.value))
    return Fail(FileFailed, "cannot write " + arguments.outputPath);
  return 0;
}
