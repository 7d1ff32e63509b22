/*
 * Builds one text from snapshot records by appending, in the order given, what each record's kind
 * calls for: a formatted screen or an exit line.
 */
#include "tools/dosbox/snapshot_text.h"

#include "platform/emulated/testing/screen_dump.h"

namespace dosbox {

namespace {

std::string RecordText(const script::SnapshotRecord& record) {
  switch (record.kind) {
    case script::SnapshotKind::Taken:
    // The final screen is formatted exactly like one taken midway, so nothing in the text itself
    // tells the two apart.
    case script::SnapshotKind::Final:
      return emulated::testing::FormatScreenDump({.cells = record.cells.data(),
                                                  .columns = record.columns,
                                                  .rows = record.rows,
                                                  .cursorColumn = record.cursorColumn,
                                                  .cursorRow = record.cursorRow,
                                                  .cursorStartLine = record.cursorStartLine,
                                                  .cursorEndLine = record.cursorEndLine});
    case script::SnapshotKind::Exit:
      return "--- exit " + std::to_string(record.exitCode) + "\n";
    case script::SnapshotKind::InputExhausted:
      return "--- exit none\n";
  }
  // Reached only by a kind outside the cases above; such a record adds nothing to the text.
  return {};
}

}  // namespace

std::string SnapshotText(const std::vector<script::SnapshotRecord>& records) {
  std::string text;
  for (const script::SnapshotRecord& record : records)
    text += RecordText(record);
  return text;
}

}  // namespace dosbox
