// KVHARN.EXE PROGRAM [ARGUMENTS]: runs PROGRAM with the keys of KEYS.BIN and takes its screen
// into SNAPS.BIN (the formats are in tools/script: event_file.h, snapshot_file.h).
//
// A handler on INT 16h watches the program's key reads (00h, 01h, 10h, 11h): those whose code
// lies above the harness and below video memory, the program's and those of what it runs. (A
// DOS kernel may poll the keyboard inside its own calls, FreeDOS's for Ctrl+C: such a poll comes
// while DOS is still busy, say with the program's start-up, and must not take a snapshot or
// spend a key.) When one finds the BIOS buffer empty, the next events are played until a key is in:
// a dump takes a snapshot, a wait waits, a key goes in with INT 16h 05h and its shift flags at
// 0040:0017, Ctrl+Break does what the BIOS does. The read then goes on to the BIOS, which finds the
// key. A mouse gesture (harness_mouse.h) ends the playing at a poll (01h, 11h), so that the
// program looks at the mouse before the next event; while a button's change is due, a read first
// waits for it. When the events run out while the program still waits, a last snapshot and 'N'
// are written and the program is ended from inside its read (INT 21h 4Ch ends the running
// program, the child); otherwise the last snapshot and 'X' with its exit code follow its end.
// VECTORS.TXT then says how many of the vectors that the run-time saves (and INT 21h) differ from
// what they were before the program, and STACK.TXT, for a program that read a key, how deep its two
// stacks went (stack_scan.h).
#include "platform/dos_calls.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/delay.h"
#include "runtime/vectors.h"
#include "tests/dosbox/programs/dos_exec.h"
#include "tests/dosbox/programs/dos_file.h"
#include "tests/dosbox/programs/handler_caller.h"
#include "tests/dosbox/programs/harness_mouse.h"
#include "tests/dosbox/programs/machine_probe.h"
#include "tests/dosbox/programs/snapshot.h"
#include "tests/dosbox/programs/stack_scan.h"
#include "text/cp866_literal.h"
#include "tools/script/event_record.h"

using text::operator""_cp866;

namespace {

constexpr uint8_t TestProgramEntry = 3;
constexpr uint8_t MouseEntry = 1;
constexpr uint8_t WaitEntry = 2;
constexpr uint16_t ShowPointer = 1;
constexpr uint16_t HidePointer = 2;

using script::EventRecordType;

struct Event {
  EventRecordType type;
  uint8_t a, b, c;
};

static_assert(sizeof(Event) == script::EventRecordBytes);

// The records that the host may write, and one past them that stays an end record.
constexpr uint16_t MaxEvents = script::MaxEventRecords + 1;
Event events[MaxEvents];
uint16_t nextEvent = 0;
dos_test::DosFile* snapshots = nullptr;
bool ranOut = false;
uint16_t programSegment = 0;  // the PSP of the program, as its first key read finds it

bool BufferEmpty() {
  return pc::PeekWord(pc::BiosDataArea + pc::BiosKeyBufferHead) ==
         pc::PeekWord(pc::BiosDataArea + pc::BiosKeyBufferTail);
}

void BiosCall(uint8_t vector, uint16_t ax, uint16_t cx = 0) {
  pc::Regs regs;
  regs.ax = ax;
  regs.cx = cx;
  pc::Interrupt(vector, regs);
}

void WriteRecord(uint8_t kind, uint8_t value) {
  uint8_t record[8] = {kind, value};
  snapshots->Write(record, sizeof record);
}

bool MouseDriverPresent() {
  return pc::PeekWord(pc::MouseDriverVectorAddress) != 0 ||
         pc::PeekWord(pc::MouseDriverVectorAddress + 2) != 0;
}

// The screen without the mouse pointer, which the driver draws into video memory: hidden for the
// snapshot and shown again, which leaves the driver's show counter as the program had it.
void TakeSnapshot(uint8_t kind) {
  bool driver = MouseDriverPresent();
  if (driver) BiosCall(pc::MouseDriverVector, HidePointer);
  dos_test::WriteSnapshot(*snapshots, kind);
  if (driver) BiosCall(pc::MouseDriverVector, ShowPointer);
}

// What the BIOS keyboard interrupt does for Ctrl+Break: the buffer emptied, a keystroke of 0000h
// put in (INT 16h 05h refuses one), INT 1Bh raised.
void PressCtrlBreak() {
  constexpr pc::FarPtr bios = pc::BiosDataArea;
  uint16_t start = pc::PeekWord(bios + pc::BiosKeyBufferStart);
  pc::PokeWord(bios + pc::BiosKeyBufferHead, start);
  pc::PokeWord(bios + start, 0x0000);
  uint16_t tail = uint16_t(start + 2);
  pc::PokeWord(bios + pc::BiosKeyBufferTail,
               tail == pc::PeekWord(bios + pc::BiosKeyBufferStop) ? start : tail);
  BiosCall(pc::CtrlBreakVector, 0);
}

bool mouseHooked = false;

// A press takes its hold from the record after it. Without a mouse driver there is no mouse to
// play to, as on the emulated PC without one.
void PlayMouse(const Event& event) {
  uint16_t holdMs = 0;
  if (events[nextEvent].type == EventRecordType::Hold) {
    holdMs = uint16_t(events[nextEvent].a | events[nextEvent].b << 8);
    ++nextEvent;
  }
  if (mouseHooked) dos_test::PlayGesture(dos_test::MouseGesture(event.c), event.a, event.b, holdMs);
}

// Plays events until a key is in the buffer, or for a poll, up to a mouse gesture; false when
// they have run out.
bool PlayUntilKey(bool poll) {
  while (BufferEmpty()) {
    if (dos_test::WaitForDueChange()) {
      if (poll) return true;
      continue;
    }
    const Event& event = events[nextEvent];
    if (event.type == EventRecordType::End) return false;
    ++nextEvent;
    switch (event.type) {
      case EventRecordType::Dump:
        TakeSnapshot(dos_test::SnapshotTaken);
        break;
      case EventRecordType::Wait:
        runtime::Delay(uint16_t(event.a | event.b << 8));
        break;
      case EventRecordType::Key:
        pc::PokeByte(pc::BiosDataArea + pc::BiosShiftFlags, event.c);
        BiosCall(pc::KeyboardBiosVector, 0x0500, uint16_t(event.b << 8 | event.a));
        break;
      case EventRecordType::CtrlBreak:
        PressCtrlBreak();
        break;
      case EventRecordType::Mouse:
        PlayMouse(event);
        if (poll) return true;
        break;
    }
  }
  return true;
}

// INT 21h 62h: BX the PSP of the program that runs.
uint16_t RunningProgram() {
  pc::Regs regs;
  regs.ax = 0x6200;
  pc::Interrupt(pc::DosServicesVector, regs);
  return regs.bx;
}

constexpr uint16_t VideoMemorySegment = 0xA000;

bool FromProgramUnderTest(const pc::Regs& regs) {
  uint16_t code = dos_test::CallerCodeSegment(regs);
  return code > pc::ProgramSegment() && code < VideoMemorySegment;
}

bool KeyRead(pc::Regs& regs) {
  if (!FromProgramUnderTest(regs)) return false;
  if (programSegment == 0) programSegment = RunningProgram();
  uint8_t function = regs.AH();
  bool poll = function == 0x01 || function == 0x11;
  bool read = poll || function == 0x00 || function == 0x10;
  if (!read || !BufferEmpty() || PlayUntilKey(poll)) return false;
  TakeSnapshot(dos_test::SnapshotFinal);
  WriteRecord('N', 0);
  ranOut = true;
  dos::Exit(0);
}

void LoadEvents() {
  text::ShortString<80> name = dos_test::Asciiz("KEYS.BIN"_cp866);
  dos::Answer opened = dos::OpenFile(pc::FarAddressOf(name.Data()), 0);
  if (!opened.ok) return;
  // The last record stays an end.
  dos::ReadFile(opened.value, pc::FarAddressOf(events), sizeof events - sizeof(Event));
  dos::CloseFile(opened.value);
}

// The program's name and its arguments from our own command tail.
void SplitCommandTail(text::ShortString<80>& program, text::ShortString<126>& arguments) {
  pc::FarPtr tail = pc::MakeFar(pc::ProgramSegment(), pc::PspCommandTail);
  uint8_t length = pc::PeekByte(tail);
  uint8_t i = 1;
  while (i <= length && pc::PeekByte(tail + i) == ' ')
    ++i;
  while (i <= length && pc::PeekByte(tail + i) != ' ')
    program.Append(pc::PeekByte(tail + i++));
  while (i <= length)
    arguments.Append(pc::PeekByte(tail + i++));
}

}  // namespace

int main() {
  LoadEvents();
  uint32_t before[dos_test::WatchedVectorCount];
  dos_test::ReadWatchedVectors(before);
  text::ShortString<80> program;
  text::ShortString<126> arguments;
  SplitCommandTail(program, arguments);
  dos_test::DosFile file("SNAPS.BIN"_cp866);
  snapshots = &file;

  pc::FarPtr bios = runtime::GetVector(pc::KeyboardBiosVector);
  runtime::SetVector(pc::KeyboardBiosVector, pc::BindHandlerEntry(TestProgramEntry, KeyRead, bios));
  mouseHooked = MouseDriverPresent();
  if (mouseHooked) dos_test::HookHarnessMouse(MouseEntry, WaitEntry);
  dos_test::ExecResult run = dos_test::RunProgram(program, arguments);
  if (mouseHooked) dos_test::UnhookHarnessMouse();
  // At once, before anything could take the memory that the program left.
  dos_test::StackUse stacks = dos_test::ScanStacks(program, programSegment);
  runtime::SetVector(pc::KeyboardBiosVector, bios);
  if (!ranOut) {
    TakeSnapshot(dos_test::SnapshotFinal);
    WriteRecord('X', run.exitCode);
  }
  uint8_t changed = dos_test::ChangedVectors(before);
  dos_test::DosFile vectors("VECTORS.TXT"_cp866);
  vectors.WriteValue("changed"_cp866, changed);
  if (stacks.found) {
    dos_test::DosFile file("STACK.TXT"_cp866);
    file.WriteValue("stack_bytes"_cp866, stacks.stackBytes);
    file.WriteValue("stack_used"_cp866, stacks.stackUsed);
    file.WriteValue("entry_stack_bytes"_cp866, stacks.entryStackBytes);
    file.WriteValue("entry_stack_used"_cp866, stacks.entryStackUsed);
    if (stacks.resident) {
      file.WriteValue("resident_stack_bytes"_cp866, stacks.residentStackBytes);
      file.WriteValue("resident_stack_used"_cp866, stacks.residentStackUsed);
      file.WriteValue("resident_run_share_bytes"_cp866, stacks.residentRunShareBytes);
      file.WriteValue("resident_run_share_used"_cp866, stacks.residentRunShareUsed);
    }
  }
  return 0;
}
