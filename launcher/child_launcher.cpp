// The DOS calls of a run:
//   INT 21h 4Ah    ES the block, BX paragraphs -> carry on refusal, BX the largest size possible
//   INT 21h 2Fh    -> ES:BX the disk transfer address; 1Ah DS:DX sets it again
//   INT 21h 29h    AL 01h (skip leading separators), DS:SI the text, ES:DI a file control block
//                  -> DS:SI just past the name parsed
// The execution call, INT 21h 4B00h, goes through exec_request.h; the interrupt vectors through
// runtime/vectors.h, INT 21h 35h and 25h.
#include "launcher/child_launcher.h"

#include <cstdint>

#include "launcher/child_run.h"
#include "launcher/environment.h"
#include "launcher/exec_request.h"
#include "launcher/swap/swap_folder.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/heap.h"
#include "runtime/vectors.h"
#include "text/cp866_literal.h"
#include "text/short_string.h"

namespace launcher {

namespace {

using text::operator""_cp866;

constexpr uint8_t SkipLeadingSeparators = 0x01;
// An interactive command interpreter's own needs, about 3.75 KB, in paragraphs.
constexpr uint16_t InterpreterParagraphs = 240;

using ProgramText = text::ShortString<127>;

struct Program {
  ProgramText path;
  ProgramText tail;
};

uint16_t dosError = 0;

// (Free div 16) - 1: one paragraph stays above the heap pointer. With less than a paragraph free
// there is nothing to give back, not the 65535 paragraphs that the subtraction would wrap to.
uint16_t ReleasableParagraphs(uint32_t freeBytes) {
  uint32_t paragraphs = freeBytes >> 4;
  return paragraphs == 0 ? 0 : uint16_t(paragraphs - 1);
}

uint32_t LinearOf(const uint8_t* heapAddress) {
  return pc::Linear(pc::FarAddressOf(heapAddress));
}

Program ProgramOf(text::TextView command, bool throughInterpreter) {
  Program program;
  if (throughInterpreter) {
    program.path = GetEnvValue("COMSPEC"_cp866).View();
    if (!command.IsEmpty()) {
      program.tail = "/C "_cp866.View();
      program.tail.Append(command);
    }
    return program;
  }
  text::String line = command;
  int space = line.Find(' ');
  if (space == text::String::NotFound) {
    program.path = line.View();
  } else {
    program.path = line.Substring(0, uint8_t(space)).View();
    program.tail = line.Substring(uint8_t(space)).View();
  }
  return program;
}

pc::FarPtr DiskTransferAddress() {
  pc::Regs regs;
  regs.ax = 0x2F00;
  pc::Interrupt(pc::DosServicesVector, regs);
  return pc::MakeFar(regs.es, regs.bx);
}

void SetDiskTransferAddress(pc::FarPtr address) {
  pc::Regs regs;
  regs.ax = 0x1A00;
  regs.ds = address.segment;
  regs.dx = address.offset;
  pc::Interrupt(pc::DosServicesVector, regs);
}

// The saved start-up vectors and the current ones change places, all but INT 21h, so that the
// output hook stays in force while the child runs. Run twice, it puts everything back.
void ExchangeVectors() {
  runtime::SavedVector* saved = runtime::SavedVectors();
  for (uint8_t i = 0; i < runtime::SavedVectorCount; ++i) {
    if (saved[i].number == pc::DosServicesVector) continue;
    pc::FarPtr current = runtime::GetVector(saved[i].number);
    runtime::SetVector(saved[i].number, saved[i].address);
    saved[i].address = current;
  }
}

// Fills the file control block at `fcb` from the name at `text`; answers where parsing stopped.
pc::FarPtr ParseFileName(pc::FarPtr text, pc::FarPtr fcb) {
  pc::Regs regs;
  regs.ax = uint16_t(0x2900 | SkipLeadingSeparators);
  regs.ds = text.segment;
  regs.si = text.offset;
  regs.es = fcb.segment;
  regs.di = fcb.offset;
  pc::Interrupt(pc::DosServicesVector, regs);
  return pc::MakeFar(regs.ds, regs.si);
}

// The child gets the program's own environment and the two FCBs parsed from its tail, as a
// command interpreter gives them.
void PrepareRequest(ChildRun& run, const Program& program) {
  BuildExecRequest(run.exec, program.path, program.tail,
                   pc::PeekWord(pc::MakeFar(pc::ProgramSegment(), pc::PspEnvironment)),
                   pc::FarAddressOf(run.firstFcb), pc::FarAddressOf(run.secondFcb));
  const ExecParameterBlock& parameters = run.exec.parameters;
  pc::FarPtr rest = ParseFileName(parameters.commandTail + 1, parameters.firstFcb);
  ParseFileName(rest, parameters.secondFcb);
}

// What lies above the resident part up to the block's end while the child runs may be swapped
// out, so that the child gets nearly all of the block too.
void PrepareSwap(ImageSwap& swap, uint16_t keep) {
  uint16_t resident = pc::ResidentParagraphs();
  if (keep <= resident) return;
  swap.segment = uint16_t(pc::ProgramSegment() + resident);
  swap.paragraphs = uint16_t(keep - resident);
  WriteSwapFolder(swap.path);
}

int16_t LaunchWith(ChildRun& run, text::TextView command, bool throughInterpreter,
                   LaunchProgress progress) {
  uint16_t psp = pc::ProgramSegment();
  uint16_t block = pc::PeekWord(pc::MakeFar(uint16_t(psp - 1), pc::McbParagraphs));
  uint32_t freeBytes = LinearOf(runtime::HeapEnd()) - LinearOf(runtime::HeapPointer());
  uint16_t release = ReleasableParagraphs(freeBytes);
  uint16_t keep = uint16_t(block - release);
  if (release != 0 && release < MinReleasable / 16) return ErrTooLittleMemory;
  if (!ResizeProgramBlock(keep)) return ErrShrinkRefused;
  // No heap block may be placed in the memory that DOS now lends the child.
  uint8_t* heapEnd = runtime::HeapEnd();
  runtime::SetHeapEnd(runtime::HeapPointer());

  Program program = ProgramOf(command, throughInterpreter || command.IsEmpty());
  if (progress != nullptr) {
    progress(0, 0);
    if (command.IsEmpty()) progress(1, uint16_t(uint16_t(release - InterpreterParagraphs) >> 6));
  }
  pc::FarPtr dta = DiskTransferAddress();
  run.startupDosVector = runtime::SavedVectorOf(pc::DosServicesVector);
  run.keepParagraphs = keep;
  PrepareRequest(run, program);
  PrepareSwap(run.swap, keep);
  ExchangeVectors();
  pc::RunResident(&kv_resident_main, &run, sizeof run);
  dosError = run.dosError;
  ExchangeVectors();
  SetDiskTransferAddress(dta);

  uint16_t former = block;
  if (!ResizeProgramBlock(former)) return ErrRegrowRefused;
  runtime::SetHeapEnd(heapEnd);
  if (progress != nullptr) {
    if (!command.IsEmpty() || dosError != 0) progress(2, 0);
    progress(3, 0);
  }
  return int16_t(dosError);
}

}  // namespace

bool ResizeProgramBlock(uint16_t& paragraphs) {
  pc::Regs regs;
  regs.ax = 0x4A00;
  regs.es = pc::ProgramSegment();
  regs.bx = paragraphs;
  pc::Interrupt(pc::DosServicesVector, regs);
  paragraphs = regs.bx;
  return !regs.Carry();
}

int16_t LaunchCapturing(text::TextView command, bool throughInterpreter, LaunchProgress progress,
                        const CapturedOutput* output) {
  if (runtime::LargestFreeBlock() < sizeof(ChildRun)) return ErrTooLittleMemory;
  ChildRun* run = runtime::New<ChildRun>();
  if (output != nullptr) {
    run->capture = true;
    run->window = output->window;
    run->chain = output->chain;
  }
  int16_t result = LaunchWith(*run, command, throughInterpreter, progress);
  runtime::Delete(run);
  return result;
}

int16_t Launch(text::TextView command, bool throughInterpreter, LaunchProgress progress) {
  return LaunchCapturing(command, throughInterpreter, progress, nullptr);
}

uint16_t DosError() {
  return dosError;
}

}  // namespace launcher
