// QEXIT.EXE for the FreeDOS tests: ends the emulator that DOS runs in. QEMU's isa-debug-exit
// device at port F4h ends QEMU on any byte written there (its status 1 for 0), so that an
// AUTOEXEC.BAT ends its run when its commands are done. DOS has closed every file by then.
#include "platform/pc.h"

namespace {

constexpr uint16_t DebugExitPort = 0xF4;

}  // namespace

int main() {
  pc::OutPort(DebugExitPort, 0);
  return 0;
}
