// platform/pc.h bound to the installed emulated PC: every call of the program's code reaches
// Machine::Current().
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/emulated/machine.h"
#include "platform/emulated/program_loader.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"

// Weak: most programs of the emulated PC (the tests of the lower layers) have no resident part;
// those of the launcher take its entry (the launcher's link options).
extern "C" void kv_resident_main(void* request) __attribute__((weak));

namespace pc {

namespace {

emulated::Memory& PcMemory() {
  return emulated::Machine::Current().memory();
}

// A block that wraps neither inside its segment nor at the top of memory: one run of the
// memory's bytes.
bool InOnePiece(FarPtr at, uint16_t bytes) {
  return at.offset + uint32_t(bytes) <= 0x10000 && Linear(at) + bytes <= emulated::Memory::Size;
}

// The next byte of a block copy: the offset wraps inside its segment, as a string move's does.
FarPtr Next(FarPtr at) {
  return {uint16_t(at.offset + 1), at.segment};
}

}  // namespace

void Interrupt(uint8_t vector, Regs& regs) {
  emulated::Machine::Current().Interrupt(vector, regs);
}

void FarCall(FarPtr entry, Regs& regs) {
  emulated::Machine::Current().FarCall(entry, regs);
}

uint8_t PeekByte(FarPtr at) {
  return PcMemory().Byte(at);
}
uint16_t PeekWord(FarPtr at) {
  return PcMemory().Word(at);
}
void PokeByte(FarPtr at, uint8_t value) {
  PcMemory().SetByte(at, value);
}
void PokeWord(FarPtr at, uint16_t value) {
  PcMemory().SetWord(at, value);
}

// A block in one piece is copied whole; one that wraps is copied a byte at a time.
void CopyFromFar(FarPtr from, void* to, uint16_t bytes) {
  emulated::Memory& memory = PcMemory();
  auto* out = static_cast<uint8_t*>(to);
  if (InOnePiece(from, bytes)) {
    std::memcpy(out, memory.At(Linear(from)), bytes);
    return;
  }
  for (uint16_t i = 0; i < bytes; ++i, from = Next(from))
    out[i] = memory.Byte(from);
}

void CopyToFar(const void* from, FarPtr to, uint16_t bytes) {
  emulated::Memory& memory = PcMemory();
  const auto* in = static_cast<const uint8_t*>(from);
  if (InOnePiece(to, bytes)) {
    std::memcpy(memory.At(Linear(to)), in, bytes);
    return;
  }
  for (uint16_t i = 0; i < bytes; ++i, to = Next(to))
    memory.SetByte(to, in[i]);
}

void CopyFarToFar(FarPtr from, FarPtr to, uint16_t bytes) {
  emulated::Memory& memory = PcMemory();
  // Overlapping blocks copy as memmove would, so that a screen scroll in place works.
  if (InOnePiece(from, bytes) && InOnePiece(to, bytes)) {
    std::memmove(memory.At(Linear(to)), memory.At(Linear(from)), bytes);
    return;
  }
  if (Linear(from) < Linear(to)) {
    for (uint16_t i = bytes; i > 0; --i) {
      memory.SetByte(to + uint16_t(i - 1), memory.Byte(from + uint16_t(i - 1)));
    }
    return;
  }
  for (uint16_t i = 0; i < bytes; ++i, from = Next(from), to = Next(to)) {
    memory.SetByte(to, memory.Byte(from));
  }
}

FarPtr FarAddressOf(const void* object) {
  int64_t linear = PcMemory().LinearOf(object);
  if (linear < 0) {
    std::fprintf(stderr,
                 "emulated PC: FarAddressOf(%p): the object is not in the PC's memory; place it "
                 "in the heap (runtime::New) or another part of Machine::memory()\n",
                 object);
    std::abort();
  }
  return {uint16_t(linear & 0xF), uint16_t(linear >> 4)};
}

uint8_t InPort(uint16_t port) {
  return emulated::Machine::Current().InPort(port);
}
void OutPort(uint16_t port, uint8_t value) {
  emulated::Machine::Current().OutPort(port, value);
}

FarPtr BindHandlerEntry(uint8_t entry, InterruptHandler handler, FarPtr chain) {
  return emulated::Machine::Current().BindHandlerEntry(entry, handler, chain);
}

uint16_t ProgramSegment() {
  return emulated::Machine::Current().ProgramSegment();
}

uint16_t ResidentParagraphs() {
  return emulated::ResidentParagraphs;
}

// The request goes to the start of the resident part, in the PC's memory, so that what the
// entry hands DOS or a driver from it lies where they can read it.
void RunResident(void* request, uint16_t bytes) {
  static_assert(ResidentRequestBytes <= (emulated::ResidentParagraphs - PspParagraphs) * 16);
  if (bytes > ResidentRequestBytes) {
    std::fprintf(stderr, "emulated PC: a resident request of %u bytes is over %u\n",
                 unsigned(bytes), unsigned(ResidentRequestBytes));
    std::abort();
  }
  FarPtr place = MakeFar(uint16_t(ProgramSegment() + PspParagraphs), 0);
  CopyToFar(request, place, bytes);
  if (kv_resident_main == nullptr) {
    std::fprintf(stderr, "emulated PC: RunResident in a program without a resident entry\n");
    std::abort();
  }
  kv_resident_main(PcMemory().At(Linear(place)));
  CopyFromFar(place, request, bytes);
}
MemoryRegion HeapMemory() {
  return emulated::Machine::Current().HeapMemory();
}

}  // namespace pc
