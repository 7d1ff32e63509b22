#include "launcher/resident/child_run.h"

#include <cstdint>

#include "launcher/resident/console_window.h"
#include "launcher/resident/image_swap.h"
#include "launcher/resident/output_hook.h"
#include "platform/dos_calls.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/vectors.h"

namespace launcher {

namespace {

constexpr uint8_t LostImageExitCode = 255;

// The size asked for, not DOS's answer, is what the run keeps.
bool ResizeBlock(uint16_t paragraphs) {
  return ResizeProgramBlock(paragraphs);
}

// The rest of the shell is gone: say why where the child's output was, and end.
[[noreturn]] void EndWithoutImage(const ChildRun& run, const char* why) {
  runtime::SetVector(pc::DosServicesVector, run.startupDosVector);
  uint16_t length = 0;
  while (why[length] != 0)
    ++length;
  BeginConsoleOutput();
  PutConsoleText(reinterpret_cast<const uint8_t*>(why), length);
  EndConsoleOutput();
  dos::Exit(LostImageExitCode);
}

// The image goes only when the block then shrinks to the resident part; otherwise it stays, and
// with it the block of keepParagraphs that the caller left.
bool SwapImageOut(ChildRun& run) {
  ImageSwap& swap = run.swap;
  if (swap.paragraphs == 0 || !SwapOut(swap)) return false;
  if (ResizeBlock(uint16_t(swap.segment - pc::ProgramSegment()))) return true;
  DiscardSwap(swap);
  return false;
}

void BringImageBack(ChildRun& run) {
  const char* why = nullptr;
  if (!ResizeBlock(run.keepParagraphs)) {
    DiscardSwap(run.swap);
    why = "\r\nKelvorin cannot go on: DOS kept the memory that the scanner had.\r\n";
  } else if (!SwapIn(run.swap)) {
    why = "\r\nKelvorin cannot go on: its image came back damaged.\r\n";
  }
  if (why != nullptr) EndWithoutImage(run, why);
}

// The hook's window and chain come from the request alone, set just before the child runs.
void RunChild(ChildRun& run) {
  ExecParameterBlock& parameters = run.exec.parameters;
  parameters.commandTail = pc::FarAddressOf(run.exec.tail);
  parameters.firstFcb = pc::FarAddressOf(run.firstFcb);
  parameters.secondFcb = pc::FarAddressOf(run.secondFcb);

  bool swapped = SwapImageOut(run);
  if (run.capture) {
    ConsoleWindow = run.window;
    ChainVector = run.chain;
    runtime::SetVector(pc::DosServicesVector, BindOutputHook());
  }
  run.dosError = Execute(run.exec);
  if (run.capture) runtime::SetVector(pc::DosServicesVector, run.window.previousVector);
  if (swapped) BringImageBack(run);
}

}  // namespace

}  // namespace launcher

extern "C" void kv_resident_main(void* request) {
  launcher::RunChild(*static_cast<launcher::ChildRun*>(request));
}
