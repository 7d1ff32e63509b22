// Interrupt dispatch through the table: services, bare IRETs, handler entries and their chains,
// vectors at code the emulated PC cannot run, and the way a run ends.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/emulated/machine.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace {

pc::Regs Call(uint8_t vector, uint16_t ax, uint16_t bx = 0) {
  pc::Regs regs;
  regs.ax = ax;
  regs.bx = bx;
  pc::Interrupt(vector, regs);
  return regs;
}

TEST(InterruptDispatch, AVectorMovedToAnotherServiceReachesThatService) {
  emulated::Machine pc;
  // INT 60h borrows INT 11h's address: the equipment list answers under the new number.
  pc::Regs set;
  set.ax = 0x2560;
  pc::FarPtr equipment = pc.memory().Vector(pc::EquipmentListVector);
  set.ds = equipment.segment;
  set.dx = equipment.offset;
  pc::Interrupt(pc::DosServicesVector, set);
  EXPECT_EQ(Call(0x60, 0x1234).ax, pc.memory().BiosWord(pc::BiosEquipment));

  pc::Regs get = Call(pc::DosServicesVector, 0x3560);
  EXPECT_EQ(pc::MakeFar(get.es, get.bx), equipment);
}

TEST(InterruptDispatch, VectorsAtAnIretChangeNothing) {
  emulated::Machine pc;
  pc::FarPtr iretByte = pc::MakeFar(0x0050, 0x0000);
  pc.memory().SetByte(iretByte, 0xCF);
  for (pc::FarPtr target : {iretByte, pc.memory().Vector(0x60)}) {
    pc.memory().SetVector(0x10, target);
    pc::Regs regs = Call(0x10, 0x0F00, 0x5555);
    EXPECT_EQ(regs.ax, 0x0F00);
    EXPECT_EQ(regs.bx, 0x5555);
  }
}

// Code the emulated PC cannot run: a null vector (the interrupt table itself), other bytes in
// memory, a handler entry nothing is bound to, and a chain that leads to one of them.
bool PassOn(pc::Regs&) {
  return false;
}

TEST(InterruptDispatch, VectorsAtOtherCodeAreNotEmulated) {
  emulated::Machine pc;
  pc::FarPtr code = pc::MakeFar(0x0050, 0x0010);
  pc.memory().SetByte(code, 0x55);
  pc::FarPtr chained = pc::BindHandlerEntry(1, &PassOn, {});
  struct {
    pc::FarPtr target;
    pc::FarPtr reached;  // where the message says the call went
  } const cases[] = {
      {{}, {}},
      {code, code},
      {pc.HandlerEntryAddress(2), pc.HandlerEntryAddress(2)},
      {chained, {}},
  };
  for (const auto& c : cases) {
    char message[80];
    std::snprintf(message, sizeof message,
                  "INT 60h AX=0F00h goes to %04X:%04X, where no code is emulated",
                  unsigned(c.reached.segment), unsigned(c.reached.offset));
    pc.memory().SetVector(0x60, c.target);
    pc::Regs regs = {.ax = 0x0F00, .bx = 0x5555};
    try {
      pc::Interrupt(0x60, regs);
      ADD_FAILURE() << "no exception for " << message;
    } catch (const emulated::UnemulatedCall& call) {
      EXPECT_STREQ(call.what(), message);
      EXPECT_EQ(call.vector(), 0x60);
    }
    EXPECT_EQ(regs.ax, 0x0F00);
    EXPECT_EQ(regs.bx, 0x5555);
  }
}

// Every call that enters the hook, and what it answers.
struct HookLog {
  int calls = 0;
  bool handle = false;
};
HookLog hookLog;

bool Hook(pc::Regs& regs) {
  ++hookLog.calls;
  regs.bx = 0xDEAD;  // a pass-on must not leak this
  if (hookLog.handle) regs.ax = 0xBEEF;
  return hookLog.handle;
}

TEST(InterruptDispatch, HandlerEntryHandlesOrChainsWithTheCallersRegisters) {
  emulated::Machine pc;
  hookLog = {};
  pc::FarPtr entry = pc::BindHandlerEntry(0, &Hook, pc.memory().Vector(pc::EquipmentListVector));
  pc.memory().SetVector(pc::EquipmentListVector, entry);

  pc::Regs passed = Call(pc::EquipmentListVector, 0, 0x1111);
  EXPECT_EQ(hookLog.calls, 1);
  EXPECT_EQ(passed.ax, pc.memory().BiosWord(pc::BiosEquipment));
  EXPECT_EQ(passed.bx, 0x1111);

  hookLog.handle = true;
  pc::Regs handled = Call(pc::EquipmentListVector, 0, 0x1111);
  EXPECT_EQ(hookLog.calls, 2);
  EXPECT_EQ(handled.ax, 0xBEEF);
  EXPECT_EQ(handled.bx, 0xDEAD);
}

int outerCalls = 0;
int innerCalls = 0;
bool Outer(pc::Regs&) {
  ++outerCalls;
  return false;
}
bool Inner(pc::Regs& regs) {
  ++innerCalls;
  // A handler's own call through the table passes it by, as on a PC, and reaches DOS.
  pc::Regs own;
  own.ax = 0x3521;
  pc::Interrupt(pc::DosServicesVector, own);
  regs.di = own.bx;
  return false;
}

TEST(InterruptDispatch, HooksChainThroughEachOtherToDos) {
  emulated::Machine pc;
  outerCalls = innerCalls = 0;
  pc::FarPtr dos = pc.memory().Vector(pc::DosServicesVector);
  pc::FarPtr inner = pc::BindHandlerEntry(1, &Inner, dos);
  pc::FarPtr outer = pc::BindHandlerEntry(2, &Outer, inner);
  EXPECT_NE(inner, outer);
  pc.memory().SetVector(pc::DosServicesVector, outer);

  pc::Regs regs = Call(pc::DosServicesVector, 0x3510);
  // Inner's own call enters the outer hook again, then passes the busy inner one by.
  EXPECT_EQ(outerCalls, 2);
  EXPECT_EQ(innerCalls, 1);
  EXPECT_EQ(pc::MakeFar(regs.es, regs.bx), pc.memory().Vector(pc::VideoBiosVector));
}

TEST(InterruptDispatch, RunEndsWithTheExitCodeOf4Ch) {
  emulated::Machine pc;
  bool after = false;
  emulated::RunResult result = pc.Run([&] {
    Call(pc::DosServicesVector, 0x4C07);
    after = true;
  });
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 7);
  EXPECT_FALSE(after);

  EXPECT_FALSE(pc.Run([] {}).ended);
}

bool ExitFromHook(pc::Regs&) {
  pc::Regs exit;
  exit.ax = 0x4C03;
  pc::Interrupt(pc::DosServicesVector, exit);
  return true;
}

TEST(InterruptDispatch, ExitInsideAHandlerLeavesTheEntryUsable) {
  emulated::Machine pc;
  pc.memory().SetVector(0x60, pc::BindHandlerEntry(3, &ExitFromHook, {}));
  for (int run = 0; run < 2; ++run) {
    emulated::RunResult result = pc.Run([] { Call(0x60, 0); });
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 3);
  }
}

TEST(InterruptDispatch, UnknownPortsFloat) {
  emulated::Machine pc;
  EXPECT_EQ(pc::InPort(0x60), 0xFF);
  pc::OutPort(0x60, 0x12);
  EXPECT_EQ(pc::InPort(0x60), 0xFF);
}

}  // namespace
