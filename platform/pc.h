// The PC as the program sees it: registers, software interrupts and far calls, far memory, ports,
// the entry for an interrupt handler written in C++, and what the loader hands over at start.
//
// Every BIOS, DOS and mouse-driver service goes through Interrupt(), so the code above reads as
// the PC's own interface does (function 1A00h of INT 10h, 4B00h of INT 21h). The functions are
// bound at link time: each executable links exactly one platform (dos/, emulated/, terminal/),
// so a poke costs a plain call and no virtual dispatch.
//
// Only freestanding headers may be used here and above.
#pragma once

#include <cstdint>

namespace pc {

constexpr uint16_t CarryFlag = 0x0001;
constexpr uint16_t ZeroFlag = 0x0040;
constexpr uint16_t InterruptFlag = 0x0200;

// The register set of a software interrupt: what goes in and what comes back.
struct Regs {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  uint16_t si = 0;
  uint16_t di = 0;
  uint16_t bp = 0;
  uint16_t ds = 0;
  uint16_t es = 0;
  uint16_t flags = 0;

  constexpr uint8_t AL() const { return uint8_t(ax); }
  constexpr uint8_t AH() const { return uint8_t(ax >> 8); }
  constexpr uint8_t BL() const { return uint8_t(bx); }
  constexpr uint8_t BH() const { return uint8_t(bx >> 8); }
  constexpr uint8_t CL() const { return uint8_t(cx); }
  constexpr uint8_t CH() const { return uint8_t(cx >> 8); }
  constexpr uint8_t DL() const { return uint8_t(dx); }
  constexpr uint8_t DH() const { return uint8_t(dx >> 8); }
  constexpr void SetAL(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
  constexpr void SetAH(uint8_t v) { ax = uint16_t((ax & 0x00FF) | (v << 8)); }
  constexpr void SetBL(uint8_t v) { bx = uint16_t((bx & 0xFF00) | v); }
  constexpr void SetBH(uint8_t v) { bx = uint16_t((bx & 0x00FF) | (v << 8)); }
  constexpr void SetCL(uint8_t v) { cx = uint16_t((cx & 0xFF00) | v); }
  constexpr void SetCH(uint8_t v) { cx = uint16_t((cx & 0x00FF) | (v << 8)); }
  constexpr void SetDL(uint8_t v) { dx = uint16_t((dx & 0xFF00) | v); }
  constexpr void SetDH(uint8_t v) { dx = uint16_t((dx & 0x00FF) | (v << 8)); }

  constexpr bool Carry() const { return (flags & CarryFlag) != 0; }
  constexpr void SetCarry(bool on) {
    flags = uint16_t(on ? (flags | CarryFlag) : (flags & ~CarryFlag));
  }
};

// Raises software interrupt `vector` with `regs`, through the interrupt table: whatever the
// vector points at (the BIOS, DOS, a driver, a handler of the program's own) answers.
void Interrupt(uint8_t vector, Regs& regs);

// A real-mode address. The field order is that of a vector in the interrupt table.
struct FarPtr {
  uint16_t offset = 0;
  uint16_t segment = 0;

  constexpr FarPtr operator+(uint16_t bytes) const { return {uint16_t(offset + bytes), segment}; }
  constexpr bool IsNull() const { return offset == 0 && segment == 0; }
  friend constexpr bool operator==(FarPtr, FarPtr) = default;
};

constexpr FarPtr MakeFar(uint16_t segment, uint16_t offset) {
  return {offset, segment};
}
constexpr uint32_t Linear(FarPtr at) {
  return uint32_t(at.segment) * 16 + at.offset;
}

// Calls the far routine at `entry` as a driver's entry point is called (the XMS driver's, which
// INT 2Fh 4310h gives): every register of the set loaded, CALL FAR, and every register and the
// flags stored back as the routine's RETF leaves them.
void FarCall(FarPtr entry, Regs& regs);

uint8_t PeekByte(FarPtr at);
uint16_t PeekWord(FarPtr at);
void PokeByte(FarPtr at, uint8_t value);
void PokeWord(FarPtr at, uint16_t value);
// Block copies never cross the end of a 64 KB segment on either side; callers keep them inside.
void CopyFromFar(FarPtr from, void* to, uint16_t bytes);
void CopyToFar(const void* from, FarPtr to, uint16_t bytes);
void CopyFarToFar(FarPtr from, FarPtr to, uint16_t bytes);

// The far address of an object of the program's own (its data, its heap), so that it can be
// handed to a service or a cell copy. Its Linear() is the object's place in the PC's memory.
FarPtr FarAddressOf(const void* object);

uint8_t InPort(uint16_t port);
void OutPort(uint16_t port, uint8_t value);

// An interrupt handler written in C++. It is entered with the caller's registers; it answers
// true when it handled the call (the registers, flags included, go back to the caller as they
// stand) or false to pass the call on to its chain address with the caller's registers and
// return frame as they were at entry.
using InterruptHandler = bool (*)(Regs& regs);

// The program has a few handler entries. BindHandlerEntry() ties entry `entry` to `handler` and
// to the chain address for calls it passes on, and returns the far address that, put into a
// vector, makes INT n enter the handler. Binding an entry anew replaces its handler and chain.
constexpr uint8_t HandlerEntryCount = 4;
FarPtr BindHandlerEntry(uint8_t entry, InterruptHandler handler, FarPtr chain);

// What the loader gives the program at start: the segment of its program segment prefix and the
// memory that its heap may use, which ends where the program's memory block ends.
uint16_t ProgramSegment();

// The resident part: what stays in memory while a child runs in the rest of it, so that the rest
// can be swapped out. Its size in paragraphs from the PSP, the PSP included.
uint16_t ResidentParagraphs();

// Runs the program's resident entry, kv_resident_main: on the resident part's own stack, with a
// copy of the `bytes` at `request` (at most ResidentRequestBytes) in the resident part's memory,
// which comes back to `request` when it returns. While it runs nothing else of the program is
// used, so it may swap the rest out and back.
constexpr uint16_t ResidentRequestBytes = 448;
void RunResident(void* request, uint16_t bytes);

struct MemoryRegion {
  uint8_t* begin = nullptr;
  uint8_t* end = nullptr;
};
MemoryRegion HeapMemory();

}  // namespace pc

// Defined by the program: the entry of its resident part (pc::RunResident).
extern "C" void kv_resident_main(void* request);
