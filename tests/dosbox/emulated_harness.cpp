/*
 * Plays a list of event records into a program on the emulated PC and returns what its screen
 * showed as one stream of bytes. RunWithEvents gives the keyboard a feeder, which turns records
 * into keys, mouse actions, passing time or snapshots while the program runs. The feeder and the
 * mouse helper share one position in the events, so each record is used once. When the program
 * stops, the final screen and a record of how it ended are added.
 */
#include "tests/dosbox/emulated_harness.h"

#include <cstddef>
#include <optional>

#include "platform/emulated/memory.h"
#include "platform/pc_facts.h"
#include "tools/script/event_file.h"
#include "tools/script/script_player.h"
#include "tools/script/snapshot_file.h"

namespace dosbox_test {

namespace {

using script::EventRecordType;
using script::MouseGesture;
using script::SnapshotKind;

uint8_t KindByte(SnapshotKind kind) {
  return uint8_t(kind);
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& record) {
  out.insert(out.end(), record.begin(), record.end());
}

// Eight bytes, as long as the header that starts a snapshot, with the unused ones zero.
std::vector<uint8_t> EndRecord(uint8_t kind, uint8_t value) {
  std::vector<uint8_t> record(8, 0);
  record[0] = kind;
  record[1] = value;
  return record;
}

script::EventKind KindOf(MouseGesture gesture) {
  switch (gesture) {
    case MouseGesture::DoubleClick:
      return script::EventKind::DoubleClick;
    case MouseGesture::RightClick:
      return script::EventKind::RightClick;
    case MouseGesture::Tap:
      return script::EventKind::Tap;
    case MouseGesture::Press:
      return script::EventKind::Press;
    case MouseGesture::Release:
      return script::EventKind::Release;
    default:
      return script::EventKind::Click;
  }
}

// A press takes its hold from the record after it.
void PlayMouseRecord(emulated::Machine& pc, const uint8_t* record,
                     const std::vector<uint8_t>& events, size_t& next) {
  script::EventKind kind = KindOf(MouseGesture(record[3]));
  if (kind == script::EventKind::Release) {
    pc.mouse().Release(emulated::MouseButton::Left);
    return;
  }
  uint64_t holdMs = 0;
  // The length is checked before the next record is read. A press with no hold after it keeps 0
  // ms.
  if (kind == script::EventKind::Press && next + script::EventRecordBytes <= events.size() &&
      EventRecordType(events[next]) == EventRecordType::Hold) {
    // The low byte comes first: 44 and 1 give 44 + 256 = 300 ms. Moving next on keeps the feeder
    // from meeting the hold again.
    holdMs = events[next + 1] | events[next + 2] << 8;
    next += script::EventRecordBytes;
  }
  script::PlayMouseEvent(pc, kind, record[1], record[2], holdMs);
}

}  // namespace

std::vector<uint8_t> Snapshot(const emulated::Machine& pc, uint8_t kind) {
  emulated::Cursor cursor = pc.cursor();
  uint16_t shape = pc.memory().BiosWord(pc::BiosCursorShape);
  std::vector<uint8_t> record = {kind,       pc.Columns(),        pc.Rows(),      cursor.column,
                                 cursor.row, uint8_t(shape >> 8), uint8_t(shape), 0};
  // Columns and rows count from 1. A screen of 80 by 25 adds 4000 bytes to the 8 of the header.
  for (uint8_t row = 1; row <= pc.Rows(); ++row) {
    for (uint8_t column = 1; column <= pc.Columns(); ++column) {
      emulated::Cell cell = pc.ProgramCellAt(column, row);
      record.push_back(cell.character);
      record.push_back(cell.attribute);
    }
  }
  return record;
}

std::vector<uint8_t> RunWithEvents(const std::vector<uint8_t>& events,
                                   const std::function<void()>& program,
                                   emulated::Profile profile) {
  emulated::Machine pc{std::move(profile)};
  std::vector<uint8_t> out;
  size_t next = 0;
  pc.keyboard().SetFeeder([&] {
    // As the player does: while a button's change is due, the time runs on to it first.
    if (std::optional<uint64_t> dueMs = pc.clock().NextScheduledMs()) {
      // With a change due at 150 ms and the clock at 100 it advances 50; a time already past gives
      // 0 instead of wrapping below zero. No event is used up on this path.
      pc.clock().AdvanceMs(*dueMs > pc.clock().NowMs() ? *dueMs - pc.clock().NowMs() : 0);
      return true;
    }
    // Snapshots and waits put no key in the buffer, so the loop goes on through them until a key
    // arrives, a mouse record returns, or the events run out.
    while (pc.keyboard().IsEmpty()) {
      // A cut-off last record counts as the end. The End record is not stepped over, so a later
      // call stops here too.
      if (next + script::EventRecordBytes > events.size() ||
          EventRecordType(events[next]) == EventRecordType::End)
        return false;
      const uint8_t* event = &events[next];
      next += script::EventRecordBytes;
      switch (EventRecordType(event[0])) {
        case EventRecordType::Dump:
          Append(out, Snapshot(pc, KindByte(SnapshotKind::Taken)));
          break;
        case EventRecordType::Wait:
          pc.clock().AdvanceMs(event[1] | event[2] << 8);
          break;
        case EventRecordType::Key:
          pc.keyboard().SetShiftFlags(event[3]);
          pc.keyboard().Push(event[1], event[2]);
          break;
        case EventRecordType::CtrlBreak:
          pc.keyboard().PressCtrlBreak();
          break;
        case EventRecordType::Mouse:
          PlayMouseRecord(pc, event, events, next);
          return true;  // the program looks at the mouse before the next event
        // A hold that follows no press is skipped.
        case EventRecordType::Hold:
        case EventRecordType::End:
          break;
      }
    }
    return true;
  });
  emulated::RunResult result = pc.Run(program);
  Append(out, Snapshot(pc, KindByte(SnapshotKind::Final)));
  Append(out, result.ended ? EndRecord(KindByte(SnapshotKind::Exit), result.exitCode)
                           : EndRecord(KindByte(SnapshotKind::InputExhausted), 0));
  return out;
}

}  // namespace dosbox_test
