// INT 2Fh, the multiplex interrupt, dispatched on AH to the resident program that claims it:
//   43h  the XMS driver (xms_driver.cpp): 4300h its installation check, 4310h its entry
// A number that nothing claims is not emulated, since DOS's own handler answers some of them.
#include "platform/emulated/machine.h"
#include "platform/emulated/rom.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/emulated/xms_driver.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

struct MultiplexClient {
  uint8_t number = 0;
  ServiceRoutine routine = nullptr;
};

constexpr MultiplexClient MultiplexClients[] = {
    {0x43, &XmsMultiplex},
};

}  // namespace

void MultiplexService(Machine& machine, pc::Regs& regs) {
  for (const MultiplexClient& client : MultiplexClients) {
    if (client.number == regs.AH()) return client.routine(machine, regs);
  }
  throw UnemulatedCall(pc::MultiplexVector, regs);
}

}  // namespace emulated
