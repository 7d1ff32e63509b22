// An emulated PC: memory with the interrupt table, the BIOS data area and both video buffers;
// the BIOS, DOS and mouse driver at the level of their services; a clock, a keyboard, a mouse
// and a speaker that a test drives. Constructing a Machine installs it as the PC that the seam
// (platform/pc.h) talks to; destroying it uninstalls it. One exists at a time.
//
//   emulated::Machine pc;                             // VGA colour, 25 rows, two-button mouse
//   emulated::Machine mda{emulated::Profile::Mda()};
//
// The memory map is that of a PC with MS-DOS loaded: DOS's blocks, the environment and the
// program's memory block, each after its memory control block; the program's segment prefix,
// an image area and the heap in that block; free memory after it up to A000h.
//
// The drive holds the command interpreter C:\COMMAND.COM and whatever programs a test registers;
// INT 21h 4B00h runs them as child processes (program_registry.h):
//
//   pc.RegisterProgram("C:\\CHILD.EXE", [](uint16_t psp) { ... INT 21h calls ... });
//
// What only tests need of it (the stand-in scanner, screen dumps, a record of the executions)
// is in testing/, a library of its own, so that the terminal program carries none of it.
//
// Its folders and files are in memory (memory_drive.h), with the faults of the profile; the XMS
// and EMS drivers give extended and expanded memory of the profile's sizes (xms_driver.h,
// expanded_memory.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/emulated/clock.h"
#include "platform/emulated/dos_state.h"
#include "platform/emulated/expanded_memory.h"
#include "platform/emulated/keyboard.h"
#include "platform/emulated/memory.h"
#include "platform/emulated/memory_drive.h"
#include "platform/emulated/mouse.h"
#include "platform/emulated/profile.h"
#include "platform/emulated/program_loader.h"
#include "platform/emulated/screen_image.h"
#include "platform/emulated/speaker.h"
#include "platform/emulated/xms_driver.h"
#include "platform/pc.h"

namespace emulated {

struct Cell {
  uint8_t character = 0;
  uint8_t attribute = 0;
};

// The hardware cursor of video page 0, 1-based, with its shape in scan lines.
struct Cursor {
  uint8_t column = 1;
  uint8_t row = 1;
  uint8_t top = 0;
  uint8_t bottom = 0;
  bool hidden = false;  // bit 5 of the start line set, as CX = 2000h does
};

struct RunResult {
  bool ended = false;    // the program ended through INT 21h 4Ch
  uint8_t exitCode = 0;  // its exit code when it ended
};

class Machine {
 public:
  explicit Machine(Profile profile = {});
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // The installed machine; only valid while one exists.
  static Machine& Current();

  const Profile& profile() const { return profile_; }
  Memory& memory() { return memory_; }
  const Memory& memory() const { return memory_; }
  Clock& clock() { return clock_; }
  Keyboard& keyboard() { return keyboard_; }
  Mouse& mouse() { return mouse_; }
  Speaker& speaker() { return speaker_; }
  const Speaker& speaker() const { return speaker_; }

  // Drive C:'s folders and files, and its faults.
  MemoryDrive& drive() { return drive_; }
  // The XMS and EMS drivers with their memory; nullptr when the profile has none.
  XmsDriver* xms() { return xms_ ? &*xms_ : nullptr; }
  ExpandedMemory* expandedMemory() { return expandedMemory_ ? &*expandedMemory_ : nullptr; }

  // The emulated DOS's state: the current PSP, the DTA, the last return code, the programs.
  DosState& dos() { return dos_; }
  const DosState& dos() const { return dos_; }
  // Puts a program on the drive under `path`, in place of one there (program_registry.h).
  void RegisterProgram(std::string_view path, ProgramEntry entry);
  // `watcher` is told of every INT 21h 4B00h that the emulated DOS receives, found or not,
  // before it runs; an empty one tells no one.
  void WatchExecutions(ExecutionWatcher watcher) { dos_.executionWatcher = std::move(watcher); }

  // Runs `program` as the PC's program: it returns normally (ended false), or it ends through
  // INT 21h 4Ch and Run returns its exit code, or the keyboard's feeder runs dry. An
  // UnemulatedCall (unemulated_call.h) is no end of the program: it passes through to the caller.
  RunResult Run(const std::function<void()>& program);

  // The text display as the adapter shows it.
  pc::FarPtr VideoBase() const;  // B000:0000 in mode 7, else B800:0000
  uint8_t Columns() const { return 80; }
  uint8_t Rows() const { return profile_.rows; }
  Cell CellAt(uint8_t column, uint8_t row) const;  // 1-based
  // The cell as the program drew it: where the mouse driver has drawn its pointer, the cell that
  // the driver keeps under it.
  Cell ProgramCellAt(uint8_t column, uint8_t row) const;
  Cursor cursor() const;
  // The display as it stands, for the terminal and the tests' dumps; the cells point into
  // memory().
  ScreenImage Screen() const;

  // The loader's view of the program (platform/pc.h ProgramSegment, HeapMemory).
  uint16_t ProgramSegment() const;
  pc::MemoryRegion HeapMemory();

  // Raises `vector` through the interrupt table; what pc::Interrupt does.
  void Interrupt(uint8_t vector, pc::Regs& regs);
  // Calls the routine at `entry` far: a driver's entry that the ROM answers (rom.h), else an
  // UnemulatedCall; what pc::FarCall does.
  void FarCall(pc::FarPtr entry, pc::Regs& regs);
  pc::FarPtr BindHandlerEntry(uint8_t entry, pc::InterruptHandler handler, pc::FarPtr chain);
  // Where handler entry `entry` lives: in the image area, whether bound or not.
  pc::FarPtr HandlerEntryAddress(uint8_t entry) const;
  uint16_t ImageSegment() const { return layout_.imageSegment; }
  uint8_t InPort(uint16_t port);
  void OutPort(uint16_t port, uint8_t value);

 private:
  // Implementation is the emulated platform's own; see machine.cpp.
  struct Services;
  Profile profile_;
  Memory memory_;
  Clock clock_;
  Keyboard keyboard_;
  Mouse mouse_;
  Speaker speaker_;
  MemoryDrive drive_;
  std::optional<XmsDriver> xms_;
  std::optional<ExpandedMemory> expandedMemory_;
  pc::InterruptHandler handlers_[pc::HandlerEntryCount] = {};
  pc::FarPtr chains_[pc::HandlerEntryCount] = {};
  // Set while an entry's handler runs: a call that reaches the entry again from inside it (the
  // handler's own DOS calls) goes straight on to the chain, as the entry on a real PC does.
  bool entryBusy_[pc::HandlerEntryCount] = {};
  ProgramLayout layout_;
  DosState dos_;

  // Runs the code at `address` as INT `vector` would: a service, a handler entry, or an IRET.
  void Dispatch(uint8_t vector, pc::FarPtr address, pc::Regs& regs);
  int EntryAt(pc::FarPtr address) const;  // -1 when no entry lives there
};

}  // namespace emulated
