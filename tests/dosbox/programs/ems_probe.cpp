// The EMS probe: the driver found by its device name, then INT 67h 40h status, 41h page frame,
// 42h page counts, 43h allocate, 44h map, 45h deallocate, 46h version. AH answers 00h or the
// error; each *_error line is AH.
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/heap.h"
#include "tests/dosbox/programs/findings.h"
#include "tests/dosbox/programs/swap_probes.h"
#include "text/cp866_literal.h"

namespace dos_test {

namespace {

using text::operator""_cp866;

constexpr uint16_t Pages = 4;
constexpr uint16_t NoHandle = 0x7777;
constexpr uint16_t MarkBytes = 16;

pc::Regs Ems(pc::Regs regs) {
  pc::Interrupt(pc::ExpandedMemoryVector, regs);
  return regs;
}

bool DriverNamed() {
  pc::FarPtr vector = pc::MakeFar(0, pc::ExpandedMemoryVector * 4);
  uint16_t segment = pc::PeekWord(vector + 2);
  for (uint16_t i = 0; i < pc::EmmDeviceNameBytes; ++i) {
    uint8_t c = pc::PeekByte(pc::MakeFar(segment, uint16_t(pc::EmmDeviceNameOffset + i)));
    if (c != uint8_t(pc::EmmDeviceName[i])) return false;
  }
  return true;
}

// A mark at the start and the end of physical page `page` of the frame.
pc::FarPtr PageStart(uint16_t frame, uint8_t page) {
  return pc::MakeFar(frame, uint16_t(page * pc::EmsPageBytes));
}

void Mark(uint16_t frame, uint8_t page, uint8_t mark) {
  pc::FarPtr start = PageStart(frame, page);
  for (uint16_t i = 0; i < MarkBytes; ++i) {
    pc::PokeByte(start + i, mark);
    pc::PokeByte(start + uint16_t(pc::EmsPageBytes - 1 - i), mark);
  }
}

bool Marked(uint16_t frame, uint8_t page, uint8_t mark) {
  pc::FarPtr start = PageStart(frame, page);
  for (uint16_t i = 0; i < MarkBytes; ++i) {
    if (pc::PeekByte(start + i) != mark) return false;
    if (pc::PeekByte(start + uint16_t(pc::EmsPageBytes - 1 - i)) != mark) return false;
  }
  return true;
}

void ProbeDriver(Findings& found) {
  found.Add("status"_cp866, Ems({.ax = 0x4000}).AH());
  uint16_t frame = Ems({.ax = 0x4100}).bx;
  found.Add("frame"_cp866, frame);
  pc::Regs counts = Ems({.ax = 0x4200});
  found.Add("total_pages"_cp866, counts.dx);
  uint16_t freeBefore = counts.bx;

  pc::Regs allocated = Ems({.ax = 0x4300, .bx = Pages});
  found.Add("allocate_error"_cp866, allocated.AH());
  uint16_t handle = allocated.dx;
  found.Add("pages_taken"_cp866, uint16_t(freeBefore - Ems({.ax = 0x4200}).bx));

  // Logical page 0 written at physical page 0, then 1 over it; 0 mapped again elsewhere must
  // bring its own bytes, and 1 keep its own where it is.
  auto map = [&](uint8_t physical, uint16_t logical) {
    return Ems({.ax = uint16_t(0x4400 | physical), .bx = logical, .dx = handle}).AH();
  };
  uint8_t mapErrors = map(0, 0);
  Mark(frame, 0, 'A');
  mapErrors |= map(0, 1);
  found.Add("remapped_shows_new_page"_cp866, !Marked(frame, 0, 'A'));
  Mark(frame, 0, 'B');
  mapErrors |= map(1, 0);
  found.Add("follows"_cp866, Marked(frame, 1, 'A') && Marked(frame, 0, 'B'));
  mapErrors |= map(1, 2);
  mapErrors |= map(3, 0);
  found.Add("follows_again"_cp866, Marked(frame, 3, 'A') && !Marked(frame, 1, 'A'));
  found.Add("map_error"_cp866, mapErrors);

  found.Add("bad_physical_error"_cp866, map(4, 0));
  found.Add("bad_logical_error"_cp866, map(0, Pages));
  found.Add("bad_handle_error"_cp866, Ems({.ax = 0x4400, .bx = 0, .dx = NoHandle}).AH());
  found.Add("zero_pages_error"_cp866, Ems({.ax = 0x4300, .bx = 0}).AH());
  uint16_t total = counts.dx;
  found.Add("too_many_error"_cp866, Ems({.ax = 0x4300, .bx = uint16_t(total + 1)}).AH());
  uint16_t freeNow = Ems({.ax = 0x4200}).bx;
  found.Add("more_than_free_error"_cp866, Ems({.ax = 0x4300, .bx = uint16_t(freeNow + 1)}).AH());
  found.Add("version"_cp866, Ems({.ax = 0x4600}).AL());

  found.Add("deallocate_error"_cp866, Ems({.ax = 0x4500, .dx = handle}).AH());
  found.Add("deallocate_again_error"_cp866, Ems({.ax = 0x4500, .dx = handle}).AH());
  found.Add("pages_back"_cp866, uint16_t(freeBefore - Ems({.ax = 0x4200}).bx));
}

}  // namespace

void ProbeEms() {
  Findings& found = *runtime::New<Findings>();
  bool present = DriverNamed();
  found.Add("ems"_cp866, present);
  if (present) ProbeDriver(found);
  found.Write("EMS.TXT"_cp866);
  runtime::Delete(&found);
}

}  // namespace dos_test
