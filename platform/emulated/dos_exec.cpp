// INT 21h 4B00h, load and execute a program:
//   DS:DX  the ASCIIZ path
//   ES:BX  the parameter block (dos_structures.h): an environment segment (0: a copy of the
//          caller's), far pointers to the command tail and to two FCBs
//   -> the carry clear once the program has run and ended; else the carry and AX = 2 when no
//      such program is on the drive, 7 when the memory chain is damaged, 8 when memory is short,
//      10 when the environment has no end
// The other subfunctions (load only, load an overlay) are not emulated.
// As DOS does, the child's environment is a copy followed by the count 1 and the program's path,
// allocated first; its PSP takes the largest free block. The child runs with the current PSP and
// the disk transfer address (PSP:80h) its own; when it ends, its files are closed, its memory
// freed, its exit code kept for 4Dh and the caller's PSP made current again. The disk transfer
// address is left pointing into the ended child, as DOS leaves it, so callers save and restore
// their own.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "platform/emulated/dos.h"
#include "platform/emulated/environment_block.h"
#include "platform/emulated/guest_text.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/mcb_chain.h"
#include "platform/emulated/program_end.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

constexpr uint8_t LoadAndExecute = 0x00;
constexpr uint16_t PathLimit = 128;
// What the child's code, data and stack leave in its block: whatever lay there before is gone,
// as on a PC, so a parent that lent memory it still needed finds it spoiled.
constexpr uint8_t ChildMemoryFill = 0xF6;

uint16_t ParagraphsFor(size_t bytes) {
  return uint16_t((bytes + 15) / 16);
}

// The file's name without its extension, as DOS names the owner in a block's MCB.
std::string McbNameOf(const std::string& path) {
  std::string name = path.substr(path.find_last_of('\\') + 1);
  return name.substr(0, std::min<size_t>(name.find('.'), pc::McbNameBytes));
}

void Claim(McbChain& chain, uint16_t segment, uint16_t owner, const std::string& name) {
  MemoryControlBlock mcb = chain.At(uint16_t(segment - 1));
  mcb.owner = owner;
  std::memset(mcb.name, 0, pc::McbNameBytes);
  std::memcpy(mcb.name, name.data(), name.size());
  chain.Set(uint16_t(segment - 1), mcb);
}

struct NewProcess {
  DosError error = DosError::None;
  uint16_t psp = 0;
};

// The child's environment and its PSP, as the parameter block asks.
NewProcess CreateProcess(Machine& machine, const RegisteredProgram& program,
                         const ExecParameterBlock& parameters) {
  Memory& memory = machine.memory();
  uint16_t parent = machine.dos().currentPsp;
  uint16_t source = parameters.environment;
  if (source == 0) {
    source = memory.Load<ProgramSegmentPrefix>(pc::MakeFar(parent, 0)).environment;
  }
  std::optional<std::vector<std::string>> variables = EnvironmentVariables(memory, source);
  if (!variables) return {DosError::BadEnvironment};
  std::string environment = EnvironmentBlockBytes(*variables, program.path);

  McbChain chain(memory);
  McbAnswer environmentBlock = chain.Allocate(ParagraphsFor(environment.size()), parent);
  if (environmentBlock.error != DosError::None) return {environmentBlock.error};
  McbAnswer largest = chain.Largest();
  if (largest.error != DosError::None || largest.paragraphs < ChildMinimumParagraphs) {
    chain.Free(environmentBlock.segment);
    return {DosError::InsufficientMemory};
  }
  McbAnswer block = chain.Allocate(largest.paragraphs, parent);
  uint16_t psp = block.segment;
  std::string name = McbNameOf(program.path);
  Claim(chain, environmentBlock.segment, psp, name);
  Claim(chain, psp, psp, name);
  StoreBytes(memory, pc::MakeFar(environmentBlock.segment, 0), environment);
  for (uint32_t linear = uint32_t(psp) * 16; linear < uint32_t(psp + block.paragraphs) * 16;
       ++linear)
    memory.SetByte(linear, ChildMemoryFill);

  ProgramSegmentPrefix prefix;
  prefix.memoryTop = uint16_t(psp + block.paragraphs);
  prefix.parent = parent;
  prefix.environment = environmentBlock.segment;
  memory.Store(pc::MakeFar(psp, 0), prefix);
  for (uint16_t i = 0; i < PspFcbCopyBytes; ++i) {
    memory.SetByte(pc::MakeFar(psp, pc::PspFirstFcb + i), memory.Byte(parameters.firstFcb + i));
    memory.SetByte(pc::MakeFar(psp, pc::PspSecondFcb + i), memory.Byte(parameters.secondFcb + i));
  }
  for (uint16_t i = 0; i < pc::CommandTailBytes; ++i) {
    memory.SetByte(pc::MakeFar(psp, pc::PspCommandTail + i),
                   memory.Byte(parameters.commandTail + i));
  }
  return {DosError::None, psp};
}

// The child as the running process, for as long as it runs; its end, however it comes (an
// exhausted script unwinds through here too), frees its memory and makes the parent current.
class RunningChild {
 public:
  RunningChild(Machine& machine, uint16_t psp)
      : machine_(machine), psp_(psp), parent_(machine.dos().currentPsp) {
    machine_.dos().currentPsp = psp_;
    machine_.dos().dta = pc::MakeFar(psp_, pc::PspCommandTail);
  }
  ~RunningChild() {
    machine_.dos().currentPsp = parent_;
    machine_.dos().CloseFilesOf(psp_);
    McbChain(machine_.memory()).FreeOwnedBy(psp_);
  }
  RunningChild(const RunningChild&) = delete;
  RunningChild& operator=(const RunningChild&) = delete;

 private:
  Machine& machine_;
  uint16_t psp_;
  uint16_t parent_;
};

uint8_t Run(Machine& machine, const ProgramEntry& entry, uint16_t psp) {
  RunningChild child(machine, psp);
  try {
    entry(psp);
  } catch (const ProgramExit& exit) {
    return exit.exitCode;
  }
  return 0;
}

}  // namespace

void DosExecute(Machine& machine, pc::Regs& regs) {
  if (regs.AL() != LoadAndExecute) DosNotEmulated(regs);
  Memory& memory = machine.memory();
  std::string path = AsciizAt(memory, pc::MakeFar(regs.ds, regs.dx), PathLimit);
  auto parameters = memory.Load<ExecParameterBlock>(pc::MakeFar(regs.es, regs.bx));
  if (const ExecutionWatcher& watcher = machine.dos().executionWatcher)
    watcher(path, CommandTailAt(memory, parameters.commandTail));

  const RegisteredProgram* program = machine.dos().programs.Find(path);
  if (program == nullptr) return SetDosResult(regs, DosError::FileNotFound);
  // A copy: the program may register others while it runs.
  ProgramEntry entry = program->entry;
  NewProcess process = CreateProcess(machine, *program, parameters);
  if (process.error != DosError::None) return SetDosResult(regs, process.error);
  uint8_t exitCode = Run(machine, entry, process.psp);
  machine.dos().returnCode = exitCode;
  SetDosResult(regs, DosError::None);
}

}  // namespace emulated
