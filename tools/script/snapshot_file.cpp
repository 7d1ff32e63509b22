/*
 * Turns the bytes of a snapshot file into a list of records, or into one message about the first
 * record that breaks the format. A single pass walks the bytes: each record's kind is read from
 * its first byte, its place in the order is checked, then its contents, and only then is it kept.
 * The read position moves past a record only once that record has passed its checks. The first
 * error ends the pass, and the records read before it are not returned.
 */
#include "tools/script/snapshot_file.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace script {

namespace {

// Where in the file's order of records a record may come.
enum class Stage : uint8_t { Snapshots, AfterFinal, AfterEnd };

// Two digits, the "h" and the closing zero fill the four chars exactly: 10 gives "0Ah".
std::string Hex(uint8_t byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%02Xh", unsigned(byte));
  return text;
}

class SnapshotReader {
 public:
  explicit SnapshotReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  Result<std::vector<SnapshotRecord>> Run() {
    // Empty input never enters the loop and gives an empty list without an error.
    while (next_ < bytes_.size() && error_.empty())
      Record();
    if (!error_.empty()) return {{}, error_};
    return {std::move(records_), {}};
  }

 private:
  // A non-empty error_ is what stops Run. next_ still points at the start of the bad record here,
  // so that is the offset reported.
  void Fail(const std::string& message) {
    error_ = "byte " + std::to_string(next_) + ": " + message;
  }

  void Record() {
    std::span<const uint8_t> header = bytes_.subspan(next_);
    if (header.size() < SnapshotHeaderBytes) {
      Fail("a record cut short: " + std::to_string(header.size()) + " of " +
           std::to_string(SnapshotHeaderBytes) + " header bytes");
      return;
    }
    // Cut to the header alone, so that ZeroFrom, which runs to the end of its span, does not look
    // into the video memory.
    header = header.first(SnapshotHeaderBytes);
    SnapshotRecord record;
    // The enum has a fixed underlying type, so any byte converts; one that matches no case falls
    // out of the switch to the last Fail.
    record.kind = SnapshotKind(header[0]);
    switch (record.kind) {
      case SnapshotKind::Taken:
      case SnapshotKind::Final:
        if (InOrder(record.kind) && Screen(header, record)) Keep(std::move(record));
        return;
      case SnapshotKind::Exit:
      case SnapshotKind::InputExhausted:
        if (InOrder(record.kind) && End(header, record)) Keep(std::move(record));
        return;
    }
    Fail("no record starts with " + Hex(header[0]));
  }

  void Keep(SnapshotRecord record) {
    if (record.kind == SnapshotKind::Final) stage_ = Stage::AfterFinal;
    if (record.kind == SnapshotKind::Exit || record.kind == SnapshotKind::InputExhausted)
      stage_ = Stage::AfterEnd;
    records_.push_back(std::move(record));
  }

  // After the final snapshot only an end record may follow, and after an end record nothing. An
  // end record may also come first.
  bool InOrder(SnapshotKind kind) {
    bool inOrder =
        stage_ == Stage::Snapshots ||
        (stage_ == Stage::AfterFinal && kind != SnapshotKind::Taken && kind != SnapshotKind::Final);
    if (!inOrder) {
      Fail(std::string("a '") + char(kind) + "' record after the " +
           (stage_ == Stage::AfterEnd ? "end record" : "final snapshot"));
    }
    return inOrder;
  }

  bool ZeroFrom(std::span<const uint8_t> header, size_t first) {
    auto nonZero = std::find_if(header.begin() + first, header.end(), [](uint8_t b) { return b; });
    if (nonZero == header.end()) return true;
    Fail("header byte " + std::to_string(nonZero - header.begin()) + " of a '" + char(header[0]) +
         "' record is " + Hex(*nonZero) + ", not 0");
    return false;
  }

  bool End(std::span<const uint8_t> header, SnapshotRecord& record) {
    bool exit = record.kind == SnapshotKind::Exit;
    // An exit record uses byte 1 for its code, so its zeros start at 2.
    if (!ZeroFrom(header, exit ? 2 : 1)) return false;
    record.exitCode = exit ? header[1] : 0;
    next_ += SnapshotHeaderBytes;
    return true;
  }

  bool Screen(std::span<const uint8_t> header, SnapshotRecord& record) {
    record.columns = header[1];
    record.rows = header[2];
    record.cursorColumn = header[3];
    record.cursorRow = header[4];
    record.cursorStartLine = header[5];
    record.cursorEndLine = header[6];
    if (record.columns == 0 || record.rows == 0) {
      Fail("a screen of " + std::to_string(record.columns) + "x" + std::to_string(record.rows));
      return false;
    }
    if (!ZeroFrom(header, SnapshotHeaderBytes - 1)) return false;
    size_t cellBytes = size_t(record.columns) * record.rows * 2;
    // Cannot wrap below zero: Record has already found a whole header at next_.
    size_t present = bytes_.size() - next_ - SnapshotHeaderBytes;
    if (present < cellBytes) {
      Fail("a snapshot cut short: " + std::to_string(present) + " of " + std::to_string(cellBytes) +
           " bytes of video memory");
      return false;
    }
    auto cells = bytes_.subspan(next_ + SnapshotHeaderBytes, cellBytes);
    record.cells.assign(cells.begin(), cells.end());
    // An 80x25 screen has 4000 bytes of cells, so next_ moves on by 4008.
    next_ += SnapshotHeaderBytes + cellBytes;
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t next_ = 0;
  Stage stage_ = Stage::Snapshots;
  std::vector<SnapshotRecord> records_;
  std::string error_;
};

}  // namespace

Result<std::vector<SnapshotRecord>> ReadSnapshotFile(std::span<const uint8_t> bytes) {
  return SnapshotReader(bytes).Run();
}

}  // namespace script
