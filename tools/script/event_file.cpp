/*
 * Encodes parsed events into the harness's byte records in one pass. Each event appends its
 * records in script order, the end record closes them, and the total is checked last. An event
 * that cannot be played ends the pass at once with an empty value and its position.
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
  // The loop runs at least once, so a wait of 0 still gives a record. 70000 ms becomes 65535
  // (bytes 255, 255) and then 4465 (bytes 113, 17).
  do {
    uint32_t part = std::min(waitMs, MaxRecordWaitMs);
    Append(out, EventRecordType::Wait, uint8_t(part), uint8_t(part >> 8));
    waitMs -= part;
  } while (waitMs > 0);
}

}  // namespace

Result<std::vector<uint8_t>> EncodeEventFile(const std::vector<Event>& events) {
  std::vector<uint8_t> out;
  for (const Event& event : events) {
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
      case EventKind::Press:
      case EventKind::Release:
        return {{},
                WherePrefix(event.at) + std::string(EventWord(event.kind)) +
                    ": the DOSBox key harness feeds no mouse events"};
    }
  }
  Append(out, EventRecordType::End);
  // Checked after the end record, so 2046 others fit; a split wait counts once per record.
  if (out.size() > MaxEventRecords * EventRecordBytes)
    return {{},
            "the script has more events than the harness holds (" +
                std::to_string(MaxEventRecords - 1) + " records)"};
  return {std::move(out), {}};
}

}  // namespace script
