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
#include <cstdio>
#include <string>

#include "platform/emulated/unemulated_call.h"
#include "programs/kelvorin_sim/machine_set_up.h"
#include "programs/kelvorin_sim/sim_arguments.h"
#include "programs/kelvorin_sim/simulation.h"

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
constexpr int ScriptRanOutExit = 124;

int Fail(const std::string& message) {
  std::fprintf(stderr, "kelvorin-sim: %s\n%s", message.c_str(), Usage);
  return BadArgumentsExit;
}

// The dumps and closing lines, and the exit status that goes with them.
int Print(const sim::SimulationResult& result) {
  if (!result.scriptOk) return Fail(result.error);
  std::fputs(result.output.c_str(), stdout);
  return result.exitCode ? *result.exitCode : ScriptRanOutExit;
}

// The program played its script on the machine, and what it showed; or the call that the
// machine lacks, which ends the run where it came.
int Run(const sim::SimulationOptions& options) {
  sim::SimulationResult result;
  try {
    result = sim::Simulate(options);
  } catch (const emulated::UnemulatedCall& call) {
    return emulated::ReportUnemulatedCall("kelvorin-sim", call, stderr);
  }
  return Print(result);
}

}  // namespace

int main(int argc, char** argv) {
  script::Result<sim::SimArguments> arguments = sim::ReadArguments(argc, argv);
  if (!arguments.ok()) return Fail(arguments.error);
  if (arguments.value.help) {
    std::fputs(Usage, stdout);
    return 0;
  }
  script::Result<sim::SimulationOptions> options = sim::SetUpMachine(arguments.value);
  if (!options.ok()) return Fail(options.error);
  return Run(options.value);
}
