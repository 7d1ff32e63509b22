/*
 * Picks the DOSBox or FreeDOS session behind the DosMachine interface, and quotes words for the
 * host's shell.
 */
#include "tests/dosbox/dos_machine.h"

#include "tests/dosbox/dosbox_session.h"
#include "tests/dosbox/freedos_session.h"

namespace dosbox_test {

std::unique_ptr<DosMachine> MakeMachine(Machine machine) {
  if (machine == Machine::Freedos) return std::make_unique<FreedosSession>();
  return std::make_unique<DosboxSession>();
}

const char* MachineName(Machine machine) {
  return machine == Machine::Freedos ? "Freedos" : "Dosbox";
}

std::string ShellQuoted(const std::string& s) {
  std::string out = "'";
  // A quote closes the string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
  for (char c : s)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace dosbox_test
