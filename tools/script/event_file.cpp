/*
 * Encodes script events as four-byte records in one pass over the list and closes them with an end
 * record. A long wait is split over several records, while a press takes the waits that follow it
 * into its own hold record and the loop skips them. A failure gives back a message and no bytes.
 */
#include "tools/script/event_file.h"

#include <algorithm>
#include <string>

namespace script {

namespace {

void Append(std::vector<uint8_t>& out, EventRecordType type, uint8_t a = 0, uint8_t b = 0,
            uint8_t c = 0) {
  out.insert(out.end(), {uint8_t(type), a, b, c});
}

void AppendWait(std::vector<uint8_t>& out, uint32_t waitMs) {
  // The test comes last so that a wait of 0 still gives one record. 70000 ms becomes 65535 and
  // then 4465, each stored low byte first.
  do {
    uint32_t part = std::min(waitMs, MaxRecordWaitMs);
    Append(out, EventRecordType::Wait, uint8_t(part), uint8_t(part >> 8));
    waitMs -= part;
  } while (waitMs > 0);
}

MouseGesture GestureOf(EventKind kind) {
  switch (kind) {
    case EventKind::DoubleClick:
      return MouseGesture::DoubleClick;
    case EventKind::RightClick:
      return MouseGesture::RightClick;
    case EventKind::Tap:
      return MouseGesture::Tap;
    case EventKind::Press:
      return MouseGesture::Press;
    case EventKind::Release:
      return MouseGesture::Release;
    default:
      return MouseGesture::Click;
  }
}

}  // namespace

Result<std::vector<uint8_t>> EncodeEventFile(const std::vector<Event>& events) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < events.size(); ++i) {
    const Event& event = events[i];
    switch (event.kind) {
      case EventKind::Key:
        Append(out, EventRecordType::Key, event.key.character, event.key.scanCode,
               event.key.shiftFlags);
        break;
      case EventKind::Dump:
        Append(out, EventRecordType::Dump);
        break;
      case EventKind::Wait:
        AppendWait(out, event.waitMs);
        break;
      case EventKind::CtrlBreak:
        Append(out, EventRecordType::CtrlBreak);
        break;
      case EventKind::Click:
      case EventKind::DoubleClick:
      case EventKind::RightClick:
      case EventKind::Tap:
      case EventKind::Release:
        Append(out, EventRecordType::Mouse, event.column, event.row,
               uint8_t(GestureOf(event.kind)));
        break;
      case EventKind::Press: {
        Append(out, EventRecordType::Mouse, event.column, event.row, uint8_t(MouseGesture::Press));
        // The waits up to the release are how long it is held, as the player takes them.
        Hold hold = HoldFrom(events, i + 1);
        // A hold shorter than ReleaseAfterMs is raised to it. Unlike a wait, a hold is not split:
        // 65535 ms fits the record's two bytes, 65536 is refused.
        uint64_t holdMs = hold.ms > ReleaseAfterMs ? hold.ms : ReleaseAfterMs;
        if (holdMs > MaxRecordWaitMs)
          return {{}, WherePrefix(event.at) + "press: held longer than the harness can hold"};
        Append(out, EventRecordType::Hold, uint8_t(holdMs), uint8_t(holdMs >> 8));
        // HoldFrom started at i + 1, so this leaves i on the last event taken in: a press at 4
        // that took 2 events sets i to 6, and the loop goes on at 7.
        i += hold.events;
        break;
      }
    }
  }
  Append(out, EventRecordType::End);
  // Checked on the finished bytes, since split waits can make more records than there are events.
  if (out.size() > MaxEventRecords * EventRecordBytes)
    return {{},
            "the script has more events than the harness holds (" +
                std::to_string(MaxEventRecords - 1) + " records)"};
  return {std::move(out), {}};
}

}  // namespace script
