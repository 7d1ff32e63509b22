/*
 * Acts as a program on the emulated drive: the machine calls the registered function with the PSP
 * segment, and the run goes through the machine's own interrupts, as a real program's would. The
 * run saves the command tail, sends the text either a byte per call or in parts from the PC's
 * memory, may wait for a key, and ends with the exit call.
 */
#include "platform/emulated/testing/stand_in_scanner.h"

#include <algorithm>
#include <memory>

#include "platform/emulated/dos_structures.h"
#include "platform/emulated/guest_text.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/scanner_path.h"
#include "platform/pc_facts.h"

namespace emulated::testing {

namespace {

constexpr uint16_t StandardOutputHandle = 1;
constexpr uint16_t StandardErrorHandle = 2;
constexpr char StringEnd = '$';
// One DOS write moves at most a segment's worth less a paragraph.
constexpr uint32_t WriteLimitBytes = 0xFFF0;

// The registers are a copy, so whatever DOS returns in them is dropped and each call starts from
// the values its caller lists.
void CallDos(Machine& machine, pc::Regs regs) {
  machine.Interrupt(pc::DosServicesVector, regs);
}

}  // namespace

StandInScanner::StandInScanner(std::string bytes, ScannerOutput via, bool waitForKey)
    : bytes_(std::move(bytes)), via_(via), waitForKey_(waitForKey) {}

void StandInScanner::Run(Machine& machine, uint16_t pspSegment) {
  tails_.push_back(CommandTailAt(machine.memory(), pc::MakeFar(pspSegment, pc::PspCommandTail)));
  if (via_ == ScannerOutput::CharacterOutput || via_ == ScannerOutput::DirectConsole) {
    uint16_t function = via_ == ScannerOutput::CharacterOutput ? 0x0200 : 0x0600;
    // The cast keeps characters from 80h up from being sign-extended, so DL gets the byte and DH
    // stays 0.
    for (char c : bytes_)
      CallDos(machine, {.ax = function, .dx = uint8_t(c)});
  } else {
    WriteFromMemory(machine, pspSegment);
  }
  if (waitForKey_) {
    pc::Regs read = {.ax = 0x0000};
    machine.Interrupt(pc::KeyboardBiosVector, read);
  }
  CallDos(machine, {.ax = 0x4C00});
}

void StandInScanner::WriteFromMemory(Machine& machine, uint16_t pspSegment) {
  Memory& memory = machine.memory();
  uint16_t image = uint16_t(pspSegment + pc::PspParagraphs);
  // The PSP's memory top bounds a part: with 100h paragraphs from the image up, a part is 4096 - 1
  // = 4095 bytes; with 1000h, the write limit of 65520 is the smaller.
  uint16_t memoryTop = memory.Load<ProgramSegmentPrefix>(pc::MakeFar(pspSegment, 0)).memoryTop;
  // Room for a "$" after each part.
  uint32_t partBytes = std::min(uint32_t(memoryTop - image) * 16 - 1, WriteLimitBytes);
  pc::FarPtr buffer = pc::MakeFar(image, 0);
  // An empty text is still one call: a "$" alone, or a write of no bytes.
  size_t at = 0;
  // With parts of 4095 bytes, a text of 10000 goes out as 4095, 4095 and 1810, each stored over
  // the one before.
  do {
    std::string_view part = std::string_view(bytes_).substr(at, partBytes);
    at += part.size();
    StoreBytes(memory, buffer, part);
    if (via_ == ScannerOutput::String) {
      memory.SetByte(buffer + uint16_t(part.size()), StringEnd);
      CallDos(machine, {.ax = 0x0900, .dx = buffer.offset, .ds = buffer.segment});
    } else {
      uint16_t handle =
          via_ == ScannerOutput::StandardError ? StandardErrorHandle : StandardOutputHandle;
      CallDos(machine, {.ax = 0x4000,
                        .bx = handle,
                        .cx = uint16_t(part.size()),
                        .dx = buffer.offset,
                        .ds = buffer.segment});
    }
  } while (at < bytes_.size());
}

StandInScanner& InstallStandInScanner(Machine& machine, std::string bytes, ScannerOutput via,
                                      bool waitForKey) {
  // Owned by its entry in the drive's programs, so that it goes when another takes its place.
  auto scanner = std::make_shared<StandInScanner>(std::move(bytes), via, waitForKey);
  // The function's copy of the shared pointer keeps the scanner alive after this returns, and with
  // it the reference handed back.
  machine.RegisterProgram(ScannerPath,
                          [&machine, scanner](uint16_t psp) { scanner->Run(machine, psp); });
  return *scanner;
}

}  // namespace emulated::testing
