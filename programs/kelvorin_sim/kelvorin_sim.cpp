// kelvorin-sim: the whole program on the emulated PC, headless, played a script of a user's
// events; it prints what the user would see (see simulation.h for the output).
//
//   kelvorin-sim [--machine vga|vga-mono|ega|ega-mono|ega-mono-old|mcga|cga|mda]
//                [--rows 25|43|50] [--mouse none|2|3|iret] [--xms none|KB] [--ems none|PAGES]
//                [--env NAME=VALUE]... [--unset NAME]...
//                [--scanner FILE] [--scanner-via 02|06|09|40] [--scanner-wait]
//                [--english] (--script FILE | -e 'EVENTS')
//
//   kelvorin-sim --help
//
// --english: the shell's English texts, as `kelvorin --english` shows them.
//
// Exit status: the program's own exit code after a run that ended (0, or 255 after Ctrl+Break);
// 124, as timeout(1) gives, when the script ran out while the program still waited ("--- exit
// none"); 2 for bad arguments or a script or scanner file that cannot be read; 70 when the
// program made a call that the emulated PC does not emulate ("kelvorin-sim: INT 21h AX=3900h is
// not emulated" on standard error, and nothing on standard output).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/emulated/unemulated_call.h"
#include "programs/kelvorin_sim/simulation.h"
#include "tools/script/script.h"

namespace {

constexpr const char Usage[] =
    "usage: kelvorin-sim [--machine vga|vga-mono|ega|ega-mono|ega-mono-old|mcga|cga|mda]\n"
    "                    [--rows 25|43|50] [--mouse none|2|3|iret] [--xms none|KB]\n"
    "                    [--ems none|PAGES]\n"
    "                    [--env NAME=VALUE]... [--unset NAME]...\n"
    "                    [--scanner FILE] [--scanner-via 02|06|09|40] [--scanner-wait]\n"
    "                    [--english] (--script FILE | -e 'EVENTS')\n"
    "       kelvorin-sim --help\n";

constexpr int BadArgumentsExit = 2;
// LIM EMS 4.0's 32 MB.
constexpr uint16_t MaximumEmsPages = 2048;
constexpr int ScriptRanOutExit = 124;

int Fail(const std::string& message) {
  std::fprintf(stderr, "kelvorin-sim: %s\n%s", message.c_str(), Usage);
  return BadArgumentsExit;
}

// The bytes of a regular file, or why not: a folder, a FIFO or a device is refused before it is
// read, so that nothing blocks on it.
std::optional<std::string> ReadFile(const std::string& path, std::string& why) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat status = {};
  if (fd < 0 || fstat(fd, &status) != 0) {
    why = std::strerror(errno);
    if (fd >= 0) close(fd);
    return std::nullopt;
  }
  std::string bytes;
  if (!S_ISREG(status.st_mode)) {
    why = S_ISDIR(status.st_mode) ? "a folder, not a file" : "not a regular file";
  } else {
    char buffer[65536];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
      bytes.append(buffer, size_t(got));
    if (got < 0) why = std::strerror(errno);
  }
  close(fd);
  if (!why.empty()) return std::nullopt;
  return bytes;
}

std::optional<emulated::MouseDriver> MouseOf(std::string_view name) {
  if (name == "none") return emulated::MouseDriver::None;
  if (name == "2") return emulated::MouseDriver::TwoButtons;
  if (name == "3") return emulated::MouseDriver::ThreeButtons;
  if (name == "iret") return emulated::MouseDriver::BareIret;
  return std::nullopt;
}

// "none" as 0, or a count from 1 to `limit`.
std::optional<uint16_t> NoneOrCount(std::string_view text, uint16_t limit) {
  if (text == "none") return 0;
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos)
    return std::nullopt;
  unsigned long count = std::stoul(std::string(text));
  if (count == 0 || count > limit) return std::nullopt;
  return uint16_t(count);
}

std::optional<emulated::ScannerOutput> ScannerOutputOf(std::string_view name) {
  if (name == "02") return emulated::ScannerOutput::CharacterOutput;
  if (name == "06") return emulated::ScannerOutput::DirectConsole;
  if (name == "09") return emulated::ScannerOutput::String;
  if (name == "40") return emulated::ScannerOutput::StandardOutput;
  return std::nullopt;
}

// Sets NAME to VALUE in the environment, in place of an entry of that name.
void SetVariable(std::vector<std::string>& environment, const std::string& entry) {
  std::string name = entry.substr(0, entry.find('=') + 1);
  for (std::string& existing : environment) {
    if (existing.compare(0, name.size(), name) == 0) {
      existing = entry;
      return;
    }
  }
  environment.push_back(entry);
}

void UnsetVariable(std::vector<std::string>& environment, const std::string& name) {
  std::erase_if(environment, [&](const std::string& entry) {
    return entry.compare(0, name.size() + 1, name + "=") == 0;
  });
}

}  // namespace

int main(int argc, char** argv) {
  sim::SimulationOptions options;
  std::optional<std::string> machine, rows, mouse, xms, ems, scannerFile, scannerVia, script;
  bool scannerWait = false;
  std::vector<std::pair<bool, std::string>> environmentChanges;  // set, or unset
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help") {
      std::fputs(Usage, stdout);
      return 0;
    }
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string>* target = nullptr;
    if (arg == "--machine")
      target = &machine;
    else if (arg == "--rows")
      target = &rows;
    else if (arg == "--mouse")
      target = &mouse;
    else if (arg == "--xms")
      target = &xms;
    else if (arg == "--ems")
      target = &ems;
    else if (arg == "--scanner")
      target = &scannerFile;
    else if (arg == "--scanner-via")
      target = &scannerVia;
    else if (arg == "--scanner-wait") {
      scannerWait = true;
      continue;
    } else if (arg == "--english") {
      options.english = true;
      continue;
    } else if (arg == "--script" || arg == "-e") {
      std::optional<std::string> text = value();
      if (!text) return Fail(std::string(arg) + " needs a value");
      if (arg == "--script") {
        std::string why;
        text = ReadFile(*text, why);
        if (!text) return Fail("cannot read the script " + script::Quoted(argv[i]) + ": " + why);
      }
      if (script) return Fail("one script only: --script or -e");
      script = text;
      continue;
    } else if (arg == "--env" || arg == "--unset") {
      std::optional<std::string> text = value();
      if (!text) return Fail(std::string(arg) + " needs a value");
      if (arg == "--env" && text->find('=') == std::string::npos)
        return Fail("--env takes NAME=VALUE, not " + script::Quoted(*text));
      environmentChanges.emplace_back(arg == "--env", *text);
      continue;
    } else {
      return Fail("unknown option " + script::Quoted(arg));
    }
    *target = value();
    if (!*target) return Fail(std::string(arg) + " needs a value");
  }
  if (!script) return Fail("no script: give --script FILE or -e 'EVENTS'");

  if (machine) {
    std::optional<emulated::Profile> named = emulated::Profile::Named(*machine);
    if (!named) return Fail("unknown machine " + script::Quoted(*machine));
    options.profile = *named;
  }
  if (rows) {
    if (*rows != "25" && *rows != "43" && *rows != "50") return Fail("--rows is 25, 43 or 50");
    options.profile.rows = uint8_t(std::stoi(*rows));
  }
  if (mouse) {
    std::optional<emulated::MouseDriver> driver = MouseOf(*mouse);
    if (!driver) return Fail("--mouse is none, 2, 3 or iret");
    options.profile.mouse = *driver;
  }
  if (xms) {
    std::optional<uint16_t> kilobytes = NoneOrCount(*xms, UINT16_MAX);
    if (!kilobytes) return Fail("--xms is none or 1 to 65535 KB");
    options.profile.extendedMemoryKb = *kilobytes;
  }
  if (ems) {
    std::optional<uint16_t> pages = NoneOrCount(*ems, MaximumEmsPages);
    if (!pages) return Fail("--ems is none or 1 to 2048 pages");
    options.profile.expandedMemoryPages = *pages;
  }
  for (const auto& [set, text] : environmentChanges) {
    if (set)
      SetVariable(options.profile.environment, text);
    else
      UnsetVariable(options.profile.environment, text);
  }
  if (scannerFile) {
    std::string why;
    std::optional<std::string> bytes = ReadFile(*scannerFile, why);
    if (!bytes) {
      return Fail("cannot read the scanner's output " + script::Quoted(*scannerFile) + ": " + why);
    }
    sim::ScannerSetting scanner;
    scanner.output = *bytes;
    scanner.waitForKey = scannerWait;
    if (scannerVia) {
      std::optional<emulated::ScannerOutput> via = ScannerOutputOf(*scannerVia);
      if (!via) return Fail("--scanner-via is 02, 06, 09 or 40");
      scanner.via = *via;
    }
    options.scanner = scanner;
  } else if (scannerVia || scannerWait) {
    return Fail("--scanner-via and --scanner-wait need --scanner FILE");
  }
  options.script = *script;

  sim::SimulationResult result;
  try {
    result = sim::Simulate(options);
  } catch (const emulated::UnemulatedCall& call) {
    return emulated::ReportUnemulatedCall("kelvorin-sim", call, stderr);
  }
  if (!result.scriptOk) return Fail(result.error);
  std::fputs(result.output.c_str(), stdout);
  return result.exitCode ? *result.exitCode : ScriptRanOutExit;
}
