/*
 * Turns the parsed arguments, still strings, into simulation options: the machine profile first,
 * then the scanner, then the script. The two set-up helpers return an empty string on success or a
 * message to be shown, and the first message stops the steps after it. Numeric and named values
 * are checked here, since the argument reader only stores them.
 */
#include "programs/kelvorin_sim/machine_set_up.h"

#include <cstdint>
#include <string_view>

#include "platform/emulated/testing/named_profile.h"
#include "programs/kelvorin_sim/regular_file.h"
#include "tools/script/script.h"

namespace sim {

namespace {

// LIM EMS 4.0's 32 MB.
constexpr uint16_t MaximumEmsPages = 2048;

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
  // At most five digits, so std::stoul sees no more than 99999 and cannot throw; "65536" gets past
  // this test and is refused by the limit.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos)
    return std::nullopt;
  unsigned long count = std::stoul(std::string(text));
  if (count == 0 || count > limit) return std::nullopt;
  return uint16_t(count);
}

std::optional<emulated::testing::ScannerOutput> ScannerOutputOf(std::string_view name) {
  if (name == "02") return emulated::testing::ScannerOutput::CharacterOutput;
  if (name == "06") return emulated::testing::ScannerOutput::DirectConsole;
  if (name == "09") return emulated::testing::ScannerOutput::String;
  if (name == "40") return emulated::testing::ScannerOutput::StandardOutput;
  return std::nullopt;
}

// Sets NAME to VALUE in the environment, in place of an entry of that name.
void SetVariable(std::vector<std::string>& environment, const std::string& entry) {
  // The name keeps its '=': "PATH=C:\" gives "PATH=", which cannot match an entry "PATHX=1". An
  // entry without '=' would give an empty name that matches the first entry, so callers must pass
  // NAME=VALUE.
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
    // Every matching entry goes; a name that is not there changes nothing.
    return entry.compare(0, name.size() + 1, name + "=") == 0;
  });
}

// The profile's options applied to `profile`; a message about a bad one, else empty.
std::string SetUpProfile(const SimArguments& arguments, emulated::Profile& profile) {
  if (arguments.machine) {
    std::optional<emulated::Profile> named = emulated::testing::NamedProfile(*arguments.machine);
    if (!named) return "unknown machine " + script::Quoted(*arguments.machine);
    // Replaces the whole profile, so it has to come before the options that change single fields.
    profile = *named;
  }
  if (const std::optional<std::string>& rows = arguments.rows) {
    if (*rows != "25" && *rows != "43" && *rows != "50") return "--rows is 25, 43 or 50";
    // One of three known strings by now, so std::stoi cannot throw and the value fits eight bits.
    profile.rows = uint8_t(std::stoi(*rows));
  }
  if (arguments.mouse) {
    std::optional<emulated::MouseDriver> driver = MouseOf(*arguments.mouse);
    if (!driver) return "--mouse is none, 2, 3 or iret";
    profile.mouse = *driver;
  }
  if (arguments.xms) {
    std::optional<uint16_t> kilobytes = NoneOrCount(*arguments.xms, UINT16_MAX);
    if (!kilobytes) return "--xms is none or 1 to 65535 KB";
    profile.extendedMemoryKb = *kilobytes;
  }
  if (arguments.ems) {
    std::optional<uint16_t> pages = NoneOrCount(*arguments.ems, MaximumEmsPages);
    if (!pages) return "--ems is none or 1 to 2048 pages";
    profile.expandedMemoryPages = *pages;
  }
  // Applied in list order, so the last change to a name wins: --env A=1 --unset A leaves A out,
  // the reverse leaves A=1.
  for (const auto& [set, text] : arguments.environmentChanges) {
    if (set)
      SetVariable(profile.environment, text);
    else
      UnsetVariable(profile.environment, text);
  }
  return {};
}

// The stand-in scanner of --scanner, --scanner-via and --scanner-wait, when there is one.
std::string SetUpScanner(const SimArguments& arguments, std::optional<ScannerSetting>& scanner) {
  if (!arguments.scannerFile) {
    if (arguments.scannerVia || arguments.scannerWait)
      return "--scanner-via and --scanner-wait need --scanner FILE";
    return {};
  }
  // Read before --scanner-via is checked, so with both bad the file's error is the one reported.
  script::Result<std::string> bytes = ReadRegularFile(*arguments.scannerFile);
  if (!bytes.ok()) {
    return "cannot read the scanner's output " + script::Quoted(*arguments.scannerFile) + ": " +
           bytes.error;
  }
  ScannerSetting setting;
  setting.output = std::move(bytes.value);
  setting.waitForKey = arguments.scannerWait;
  if (arguments.scannerVia) {
    std::optional<emulated::testing::ScannerOutput> via = ScannerOutputOf(*arguments.scannerVia);
    if (!via) return "--scanner-via is 02, 06, 09 or 40";
    setting.via = *via;
  }
  // Set only once everything has passed; on a message the caller's scanner stays as it was.
  scanner = std::move(setting);
  return {};
}

}  // namespace

script::Result<SimulationOptions> SetUpMachine(const SimArguments& arguments) {
  script::Result<SimulationOptions> result;
  result.error = SetUpProfile(arguments, result.value.profile);
  if (result.ok()) result.error = SetUpScanner(arguments, result.value.scanner);
  // ReadArguments demands a script except with --help, which main answers before coming here.
  if (result.ok()) result.value.script = arguments.script.value_or("");
  result.value.english = arguments.english;
  return result;
}

}  // namespace sim
