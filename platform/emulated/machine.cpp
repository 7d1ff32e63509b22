#include "platform/emulated/machine.h"

#include <cstdio>
#include <cstdlib>

#include "platform/emulated/bios_data_area.h"
#include "platform/emulated/command_interpreter.h"
#include "platform/emulated/program_end.h"
#include "platform/emulated/rom.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

Machine* installed = nullptr;

// Aborts instead of throwing, so that misuse of the class cannot be caught as one of the
// exceptions that end a program.
[[noreturn]] void Fail(const char* message) {
  std::fprintf(stderr, "emulated PC: %s\n", message);
  std::abort();
}

// Handler entries sit at the start of the image area, where the program's code would hold its
// assembly entries; each holds a CS: prefix, the first byte of such an entry.
constexpr uint16_t HandlerEntryStride = 0x10;
constexpr uint8_t HandlerEntryOpcode = 0x2E;

// Clears a flag however the handler is left: an INT 21h 4Ch inside it unwinds through here.
class BusyScope {
 public:
  explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyScope() { busy_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& busy_;
};

}  // namespace

Machine::Machine(Profile profile)
    : profile_(std::move(profile)),
      clock_(memory_),
      keyboard_(*this),
      mouse_(*this),
      speaker_(clock_),
      drive_(profile_.drive) {
  if (installed != nullptr) Fail("a second Machine was constructed while one is installed");
  installed = this;
  if (profile_.extendedMemoryKb > 0) xms_.emplace(profile_.extendedMemoryKb);
  if (profile_.expandedMemoryPages > 0)
    expandedMemory_.emplace(memory_, profile_.expandedMemoryPages);
  StartBiosDataArea(memory_, profile_);
  InstallRom(memory_, profile_);
  layout_ = LoadProgram(memory_, profile_);
  dos_.currentPsp = layout_.programSegment;
  dos_.dta = pc::MakeFar(layout_.programSegment, pc::PspCommandTail);
  RegisterProgram(CommandInterpreterPath,
                  [this](uint16_t psp) { RunCommandInterpreter(*this, psp); });
  // This has to follow LoadProgram, since the entries' addresses are built from
  // layout_.imageSegment.
  for (uint8_t entry = 0; entry < pc::HandlerEntryCount; ++entry) {
    memory_.SetByte(HandlerEntryAddress(entry), HandlerEntryOpcode);
  }
}

Machine::~Machine() {
  installed = nullptr;
}

Machine& Machine::Current() {
  if (installed == nullptr) Fail("the PC was used while no emulated::Machine exists");
  return *installed;
}

RunResult Machine::Run(const std::function<void()>& program) {
  try {
    program();
  } catch (const ProgramExit& exit) {
    return {true, exit.exitCode};
  } catch (const InputExhausted&) {
  }
  // A normal return and exhausted input both end here, with exit code 0 that means nothing while
  // ended is false.
  return {};
}

void Machine::RegisterProgram(std::string_view path, ProgramEntry entry) {
  dos_.programs.Register(path, std::move(entry));
}

uint16_t Machine::ProgramSegment() const {
  return layout_.programSegment;
}

pc::MemoryRegion Machine::HeapMemory() {
  uint8_t* begin = memory_.At(layout_.heapLinear);
  return {begin, begin + layout_.heapBytes};
}

void Machine::Interrupt(uint8_t vector, pc::Regs& regs) {
  // The vector is read at every call, so a change the program makes to the table counts from the
  // next interrupt.
  Dispatch(vector, memory_.Vector(vector), regs);
}

void Machine::FarCall(pc::FarPtr entry, pc::Regs& regs) {
  ServiceRoutine routine = FarRoutineAt(entry);
  if (routine == nullptr) throw UnemulatedCall(entry, regs);
  routine(*this, regs);
}

void Machine::Dispatch(uint8_t vector, pc::FarPtr address, pc::Regs& regs) {
  for (;;) {
    if (ServiceRoutine service = ServiceAt(address)) {
      service(*this, regs);
      return;
    }
    int entry = EntryAt(address);
    if (entry < 0 || handlers_[entry] == nullptr) {
      // An IRET returns at once, as a BIOS's stub for an unused vector does; other code (a null
      // vector, an entry nothing is bound to) the PC would run, and the emulated one cannot.
      if (memory_.Byte(address) == pc::IretOpcode) return;
      throw UnemulatedCall(vector, regs, address);
    }
    if (!entryBusy_[entry]) {
      pc::Regs atEntry = regs;
      bool handled = false;
      {
        // The inner block clears the busy flag before the chain is followed, so code further down
        // the chain can reach this handler again.
        BusyScope busy(entryBusy_[entry]);
        handled = handlers_[entry](regs);
      }
      if (handled) return;
      // A handler that declines may have changed registers; the chain gets them as the caller set
      // them.
      regs = atEntry;
    }
    // Reached when the entry is busy or its handler declined. The chained address is looked up
    // like the first one, so it may be a service, another entry or an IRET.
    address = chains_[entry];
  }
}

pc::FarPtr Machine::BindHandlerEntry(uint8_t entry, pc::InterruptHandler handler,
                                     pc::FarPtr chain) {
  if (entry >= pc::HandlerEntryCount) Fail("BindHandlerEntry: no such handler entry");
  handlers_[entry] = handler;
  chains_[entry] = chain;
  return HandlerEntryAddress(entry);
}

pc::FarPtr Machine::HandlerEntryAddress(uint8_t entry) const {
  // Entry 3, for example, lives at offset 0030h of the image segment.
  return {uint16_t(entry * HandlerEntryStride), layout_.imageSegment};
}

int Machine::EntryAt(pc::FarPtr address) const {
  // Comparing linear addresses finds an entry however its far pointer is split: offset 0010h of
  // the image segment and offset 0 of the next segment are both entry 1.
  uint32_t linear = pc::Linear(address) & (Memory::Size - 1);
  for (uint8_t entry = 0; entry < pc::HandlerEntryCount; ++entry) {
    if (pc::Linear(HandlerEntryAddress(entry)) == linear) return entry;
  }
  return -1;
}

uint8_t Machine::InPort(uint16_t port) {
  return Speaker::Owns(port) ? speaker_.In(port) : 0xFF;  // nothing else answers on the bus
}

void Machine::OutPort(uint16_t port, uint8_t value) {
  if (Speaker::Owns(port)) speaker_.Out(port, value);
}

}  // namespace emulated
