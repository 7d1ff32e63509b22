// The execution call, INT 21h 4B00h, goes through exec_request.h; the interrupt vectors through
// runtime/vectors.h.
#include "launcher/child_launcher.h"

#include <cstdint>

#include "launcher/environment.h"
#include "launcher/exec_request.h"
#include "launcher/resident/child_run.h"
#include "launcher/swap_folder.h"
#include "platform/dos_calls.h"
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

// The vectors as they were before the program, which the child gets; what it leaves in them is
// not kept. (FreeCOM's /C copy leaves INT 0 pointing into the memory it has given back: kept, the
// program's end would put that back.)
pc::FarPtr startUpVectors[runtime::SavedVectorCount];

// Before the child: the saved start-up vectors and the program's own change places, all but
// INT 21h, so that the output hook stays in force while the child runs.
void GiveChildStartUpVectors() {
  runtime::SavedVector* saved = runtime::SavedVectors();
  for (uint8_t i = 0; i < runtime::SavedVectorCount; ++i) {
    if (saved[i].number == pc::DosServicesVector) continue;
    startUpVectors[i] = saved[i].address;
    pc::FarPtr current = runtime::GetVector(saved[i].number);
    runtime::SetVector(saved[i].number, saved[i].address);
    saved[i].address = current;
  }
}

// After it: the program's own back, and the start-up vectors saved again as they were.
void TakeProgramVectorsBack() {
  runtime::SavedVector* saved = runtime::SavedVectors();
  for (uint8_t i = 0; i < runtime::SavedVectorCount; ++i) {
    if (saved[i].number == pc::DosServicesVector) continue;
    runtime::SetVector(saved[i].number, saved[i].address);
    saved[i].address = startUpVectors[i];
  }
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

// The child gets the program's own environment and the two FCBs parsed from its tail, as a
// command interpreter gives them; the resident part runs it. Answers 0 or DOS's error code.
uint16_t ExecuteProgram(ChildRun& run, text::TextView path, text::TextView tail) {
  BuildExecRequest(run.exec, path, tail,
                   pc::PeekWord(pc::MakeFar(pc::ProgramSegment(), pc::PspEnvironment)),
                   pc::FarAddressOf(run.firstFcb), pc::FarAddressOf(run.secondFcb));
  const ExecParameterBlock& parameters = run.exec.parameters;
  pc::FarPtr rest =
      dos::ParseFileName(parameters.commandTail + 1, parameters.firstFcb, SkipLeadingSeparators);
  dos::ParseFileName(rest, parameters.secondFcb, SkipLeadingSeparators);
  run.startupDosVector = runtime::SavedVectorOf(pc::DosServicesVector);

  pc::FarPtr dta = dos::GetDta();
  GiveChildStartUpVectors();
  pc::RunResident(&run, sizeof run);
  TakeProgramVectorsBack();
  dos::SetDta(dta);
  return run.dosError;
}

// The path and the tail are cut to 127 characters, then to what DOS takes, which is less: so
// only the interpreter's tail, "/C " and the command, needs a string of its own; the rest is
// taken where it lies.
uint16_t ExecuteThroughInterpreter(ChildRun& run, text::TextView command) {
  text::String interpreter = GetEnvValue("COMSPEC"_cp866);
  text::ShortString<127> tail;
  if (!command.IsEmpty()) {
    tail = "/C "_cp866.View();
    tail.Append(command);
  }
  return ExecuteProgram(run, interpreter, tail);
}

// The path up to the first space, the tail from that space on.
uint16_t ExecuteDirectly(ChildRun& run, text::TextView command) {
  uint8_t space = 0;
  while (space < command.length && command[space] != ' ')
    ++space;
  return ExecuteProgram(run, {command.data, space},
                        {command.data + space, uint8_t(command.length - space)});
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

  if (progress != nullptr) {
    progress(LaunchStage::Starting, 0);
    if (command.IsEmpty()) {
      progress(LaunchStage::InterpreterRoom,
               uint16_t(uint16_t(release - InterpreterParagraphs) >> 6));
    }
  }
  run.keepParagraphs = keep;
  // Here rather than beside the execution call: the folder's strings and the interpreter's are
  // never on the stack at once.
  PrepareSwap(run.swap, keep);
  dosError = throughInterpreter || command.IsEmpty() ? ExecuteThroughInterpreter(run, command)
                                                     : ExecuteDirectly(run, command);

  uint16_t former = block;
  if (!ResizeProgramBlock(former)) return ErrRegrowRefused;
  runtime::SetHeapEnd(heapEnd);
  if (progress != nullptr) {
    if (!command.IsEmpty() || dosError != 0) progress(LaunchStage::Ran, 0);
    progress(LaunchStage::Finished, 0);
  }
  return int16_t(dosError);
}

}  // namespace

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
