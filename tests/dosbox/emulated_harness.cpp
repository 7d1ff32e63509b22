/*
 * Replays key event records against a program on an emulated PC and collects snapshot records as
 * bytes. The machine calls the feeder when it wants keys; the feeder takes events in order,
 * appending screen dumps to the output as it meets them. After the program stops, a final snapshot
 * and an end record close the output.
 */
#include "tests/dosbox/emulated_harness.h"

#include <cstddef>

#include "platform/emulated/memory.h"
#include "platform/pc_facts.h"
#include "tools/script/event_file.h"
#include "tools/script/snapshot_file.h"

namespace dosbox_test {

namespace {

using script::EventRecordType;
using script::SnapshotKind;

uint8_t KindByte(SnapshotKind kind) {
  return uint8_t(kind);
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& record) {
  out.insert(out.end(), record.begin(), record.end());
}

// Eight bytes, as long as the header that Snapshot writes, but with no cells after it.
std::vector<uint8_t> EndRecord(uint8_t kind, uint8_t value) {
  std::vector<uint8_t> record(8, 0);
  record[0] = kind;
  record[1] = value;
  return record;
}

}  // namespace

std::vector<uint8_t> Snapshot(const emulated::Machine& pc, uint8_t kind) {
  emulated::Cursor cursor = pc.cursor();
  uint16_t shape = pc.memory().BiosWord(pc::BiosCursorShape);
  // The cursor shape goes high byte first. Two bytes a cell follow the eight of the header, row by
  // row, so 80 x 25 gives 8 + 4000 bytes.
  std::vector<uint8_t> record = {kind,       pc.Columns(),        pc.Rows(),      cursor.column,
                                 cursor.row, uint8_t(shape >> 8), uint8_t(shape), 0};
  for (uint8_t row = 1; row <= pc.Rows(); ++row) {
    for (uint8_t column = 1; column <= pc.Columns(); ++column) {
      emulated::Cell cell = pc.CellAt(column, row);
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
    // Dumps and waits put no key in the buffer, so the loop goes on to later events until one does
    // or the events run out.
    while (pc.keyboard().IsEmpty()) {
      // A cut-off last record counts as the end. An End record is not stepped over, so a further
      // call returns false again.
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
          // Low byte first: 44 and 1 give 44 + 256 = 300 ms.
          pc.clock().AdvanceMs(event[1] | event[2] << 8);
          break;
        case EventRecordType::Key:
          pc.keyboard().SetShiftFlags(event[3]);
          pc.keyboard().Push(event[1], event[2]);
          break;
        case EventRecordType::CtrlBreak:
          pc.keyboard().PressCtrlBreak();
          break;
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
