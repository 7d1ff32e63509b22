// platform/pc.h on a real PC: far memory through FS and the string instructions, ports with
// IN and OUT, software interrupts, far calls and handler entries in interrupts.S, and what
// start-up found.
//
// In the small model a pointer of the program is an offset in its data segment (DS = SS), so
// the far address of an object is DS:offset.
#include <cstdint>

#include "platform/pc.h"

// The functions that interrupts.S calls or is called as take their arguments in EAX and EDX,
// as the rest of the program does (-mregparm=3 in cmake/dos-toolchain.cmake), said here again so
// that the assembly does not depend on the flags: nothing goes on the stack, and no call leaves
// arguments to pop there.
#define KV_REGISTER_CONVENTION [[gnu::regparm(3)]]

extern "C" {
KV_REGISTER_CONVENTION void kv_interrupt(uint8_t vector, pc::Regs* regs);
extern char kv_entry_stubs[];  // in the code segment
// Read by interrupts.S.
bool kv_entry_busy[pc::HandlerEntryCount];
}

namespace {

pc::InterruptHandler entryHandlers[pc::HandlerEntryCount];

}  // namespace

// Called by an entry of interrupts.S with the caller's registers: the C++ handler of `entry`
// answers whether it handled the call.
extern "C" KV_REGISTER_CONVENTION bool kv_run_handler(uint32_t entry, pc::Regs* regs) {
  return entryHandlers[entry](*regs);
}

namespace pc {

namespace {

constexpr uint16_t EntryStubBytes = 8;

uint16_t DataSegment() {
  uint16_t segment;
  asm("movw %%ds, %0" : "=r"(segment));
  return segment;
}

uint16_t CodeSegment() {
  uint16_t segment;
  asm("movw %%cs, %0" : "=r"(segment));
  return segment;
}

// A block copy between two far addresses; the string instructions take DS:SI to ES:DI.
void CopyBlock(FarPtr from, FarPtr to, uint16_t bytes) {
  uint16_t source = from.offset;
  uint16_t target = to.offset;
  uint16_t count = bytes;
  asm volatile(
      "pushw %%ds\n\t"
      "pushw %%es\n\t"
      "movw %w3, %%ds\n\t"
      "movw %w4, %%es\n\t"
      "rep movsb\n\t"
      "popw %%es\n\t"
      "popw %%ds"
      : "+S"(source), "+D"(target), "+c"(count)
      : "r"(from.segment), "r"(to.segment)
      : "memory");
}

}  // namespace

void Interrupt(uint8_t vector, Regs& regs) {
  kv_interrupt(vector, &regs);
}

// A far byte or word through FS, addressed by DI: a 16-bit base register takes the offset as it
// is, where a 32-bit one would need it widened first.
uint8_t PeekByte(FarPtr at) {
  uint8_t value;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
               : "=q"(value)
               : "r"(at.segment), "D"(at.offset)
               : "memory");
  return value;
}

uint16_t PeekWord(FarPtr at) {
  uint16_t value;
  asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0"
               : "=r"(value)
               : "r"(at.segment), "D"(at.offset)
               : "memory");
  return value;
}

void PokeByte(FarPtr at, uint8_t value) {
  asm volatile("movw %w0, %%fs\n\tmovb %1, %%fs:(%2)"
               :
               : "r"(at.segment), "q"(value), "D"(at.offset)
               : "memory");
}

void PokeWord(FarPtr at, uint16_t value) {
  asm volatile("movw %w0, %%fs\n\tmovw %1, %%fs:(%2)"
               :
               : "r"(at.segment), "r"(value), "D"(at.offset)
               : "memory");
}

void CopyFromFar(FarPtr from, void* to, uint16_t bytes) {
  CopyBlock(from, FarAddressOf(to), bytes);
}

void CopyToFar(const void* from, FarPtr to, uint16_t bytes) {
  CopyBlock(FarAddressOf(from), to, bytes);
}

void CopyFarToFar(FarPtr from, FarPtr to, uint16_t bytes) {
  CopyBlock(from, to, bytes);
}

FarPtr FarAddressOf(const void* object) {
  return MakeFar(DataSegment(), uint16_t(reinterpret_cast<uintptr_t>(object)));
}

uint8_t InPort(uint16_t port) {
  uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void OutPort(uint16_t port, uint8_t value) {
  asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

// The handler goes into the table that the entry reads, the chain into the code segment beside
// the stub's far jump, as a far pointer lies in memory: offset, then segment.
FarPtr BindHandlerEntry(uint8_t entry, InterruptHandler handler, FarPtr chain) {
  entryHandlers[entry] = handler;
  asm volatile("movl %1, %%cs:kv_entry_chains(,%0,4)"
               :
               : "r"(uint32_t(entry)), "r"(uint32_t(chain.segment) << 16 | chain.offset)
               : "memory");
  return MakeFar(CodeSegment(),
                 uint16_t(reinterpret_cast<uintptr_t>(kv_entry_stubs) + entry * EntryStubBytes));
}

}  // namespace pc
