// The snapshot file that the DOSBox key harness writes in DOSBox: its records read back, and every
// malformed or cut file refused with the offset of the bad record, never read past its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "tools/script/snapshot_file.h"

namespace {

using script::ReadSnapshotFile;
using script::SnapshotKind;
using script::SnapshotRecord;

using Bytes = std::vector<uint8_t>;

// A screen record whose cells run through the letters, all with `attribute`.
Bytes Screen(char kind, uint8_t columns, uint8_t rows, uint8_t attribute = 0x1F) {
  // The header is eight bytes: the kind, the columns, the rows, the cursor's column and row, its
  // start and end lines, and a last byte that must be 0. The fixed cursor values differ from one
  // another, so that a reader that swaps two fields is caught.
  Bytes record = {uint8_t(kind), columns, rows, 7, 3, 0x06, 0x07, 0};
  // A cell is two bytes, the character and then the attribute, so a screen of 80x25 makes a record
  // of 8 + 2000 * 2 = 4008 bytes. The offsets expected in the tests below rest on this size.
  for (size_t cell = 0; cell < size_t(columns) * rows; ++cell) {
    record.push_back(uint8_t('a' + cell % 26));
    record.push_back(attribute);
  }
  return record;
}

// An end record is a header alone, with the exit code in byte 1 and zeros after it. Only 'X' may
// carry a code other than 0; the reader refuses one on 'N'.
Bytes End(char kind, uint8_t exitCode = 0) {
  return {uint8_t(kind), exitCode, 0, 0, 0, 0, 0, 0};
}

// Joins the records as they are and checks nothing about their order, so that the tests can build
// forbidden sequences as well.
Bytes Concat(std::initializer_list<Bytes> records) {
  Bytes out;
  for (const Bytes& record : records)
    out.insert(out.end(), record.begin(), record.end());
  return out;
}

TEST(SnapshotFile, ReadsTheSnapshotsTheFinalOneAndTheExit) {
  // The screens differ in rows and attribute, so a reader that steps by the wrong record size or
  // mixes up two records gives wrong values below.
  Bytes file = Concat(
      {Screen('S', 80, 25), Screen('S', 80, 50, 0x70), Screen('F', 80, 25, 0x07), End('X', 3)});
  script::Result<std::vector<SnapshotRecord>> records = ReadSnapshotFile(file);
  ASSERT_TRUE(records.ok()) << records.error;
  // The lines below index the records, so the test has to stop here if the count is wrong.
  ASSERT_EQ(records.value.size(), 4u);

  const SnapshotRecord& first = records.value[0];
  EXPECT_EQ(first.kind, SnapshotKind::Taken);
  EXPECT_EQ(first.columns, 80);
  EXPECT_EQ(first.rows, 25);
  EXPECT_EQ(first.cursorColumn, 7);
  EXPECT_EQ(first.cursorRow, 3);
  EXPECT_EQ(first.cursorStartLine, 0x06);
  EXPECT_EQ(first.cursorEndLine, 0x07);
  // The cells are the raw bytes after the header, characters and attributes still interleaved.
  EXPECT_EQ(first.cells, Bytes(file.begin() + 8, file.begin() + 8 + 4000));

  EXPECT_EQ(records.value[1].rows, 50);
  EXPECT_EQ(records.value[1].cells.size(), 8000u);
  // The odd bytes are attributes: this is the one of the second screen's first cell, and the last
  // byte of the final screen is that of its last cell.
  EXPECT_EQ(records.value[1].cells[1], 0x70);
  EXPECT_EQ(records.value[2].kind, SnapshotKind::Final);
  EXPECT_EQ(records.value[2].cells.back(), 0x07);
  EXPECT_EQ(records.value[3].kind, SnapshotKind::Exit);
  EXPECT_EQ(records.value[3].exitCode, 3);
}

// Neither a final snapshot nor an end record is required: a lone 'S' screen and an empty file are
// both accepted. What the reader checks is the order of the records that are there.
TEST(SnapshotFile, TakesEveryWayARunEnds) {
  struct {
    const char* name;
    Bytes file;
    std::vector<SnapshotKind> kinds;
  } const cases[] = {
      {"events ran out",
       Concat({Screen('F', 80, 25), End('N')}),
       {SnapshotKind::Final, SnapshotKind::InputExhausted}},
      {"exit code 255",
       Concat({Screen('S', 80, 25), Screen('F', 80, 25), End('X', 255)}),
       {SnapshotKind::Taken, SnapshotKind::Final, SnapshotKind::Exit}},
      {"a program's own final screen", Screen('F', 80, 43), {SnapshotKind::Final}},
      {"a 40-column screen", Screen('S', 40, 25), {SnapshotKind::Taken}},
      {"nothing written", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    script::Result<std::vector<SnapshotRecord>> records = ReadSnapshotFile(c.file);
    ASSERT_TRUE(records.ok()) << records.error;
    std::vector<SnapshotKind> kinds;
    for (const SnapshotRecord& record : records.value)
      kinds.push_back(record.kind);
    EXPECT_EQ(kinds, c.kinds);
  }
  // The table compares only the kinds, so the value is checked here: 255 must come back as 255,
  // not as -1 from a signed byte.
  EXPECT_EQ(ReadSnapshotFile(End('X', 255)).value[0].exitCode, 255);
}

TEST(SnapshotFile, AFileCutInsideARecordIsAnError) {
  Bytes file = Concat({Screen('S', 80, 25), Screen('F', 80, 25), End('X')});
  // The ends of the records, 4008 + 4008 + 8 bytes, and the empty file. A cut at one of them
  // leaves whole records in a valid order, so it cannot be told from a shorter run and is
  // accepted.
  const size_t boundaries[] = {0, 4008, 8016, 8024};
  // Runs up to the full size, so the uncut file is tried as well.
  for (size_t length = 0; length <= file.size(); ++length) {
    bool atBoundary =
        std::find(std::begin(boundaries), std::end(boundaries), length) != std::end(boundaries);
    script::Result<std::vector<SnapshotRecord>> records =
        ReadSnapshotFile(std::span(file).first(length));
    ASSERT_EQ(records.ok(), atBoundary) << "cut at " << length << ": " << records.error;
  }
  // The offset is where the cut record starts, not where the file ends: 4011 - 4008 leaves 3 bytes
  // of the header.
  EXPECT_EQ(ReadSnapshotFile(std::span(file).first(4011)).error,
            "byte 4008: a record cut short: 3 of 8 header bytes");
  // The second screen's cells start at 4008 + 8 = 4016, so 8015 bytes leave 3999 of its 4000.
  EXPECT_EQ(ReadSnapshotFile(std::span(file).first(8015)).error,
            "byte 4008: a snapshot cut short: 3999 of 4000 bytes of video memory");
  EXPECT_EQ(ReadSnapshotFile(std::span(file).first(8023)).error,
            "byte 8016: a record cut short: 7 of 8 header bytes");
}

// The offset in a message is that of the record's first byte; a bad header byte is named apart, by
// its place in the header. Kinds and header bytes are given in hex, but screen sizes in decimal:
// "0x25" means no columns and 25 rows. After a final snapshot only an end record may come, and
// after an end record nothing.
TEST(SnapshotFile, MalformedRecordsAreErrors) {
  Bytes reservedSet = Screen('S', 80, 25);
  reservedSet[7] = 0x5A;
  Bytes exitPadding = End('X', 1);
  exitPadding[5] = 1;
  struct {
    const char* name;
    Bytes file;
    const char* error;
  } const cases[] = {
      {"unknown kind", Concat({Screen('S', 80, 25), End('Q')}),
       "byte 4008: no record starts with 51h"},
      {"text, not records", Bytes{'h', 'e', 'l', 'l', 'o', '\r', '\n', 0},
       "byte 0: no record starts with 68h"},
      {"header's last byte set", reservedSet,
       "byte 0: header byte 7 of a 'S' record is 5Ah, not 0"},
      {"exit padding set", exitPadding, "byte 0: header byte 5 of a 'X' record is 01h, not 0"},
      {"an exit code on 'N'", End('N', 4), "byte 0: header byte 1 of a 'N' record is 04h, not 0"},
      {"no columns", Bytes{'S', 0, 25, 1, 1, 6, 7, 0}, "byte 0: a screen of 0x25"},
      {"no rows", Bytes{'F', 80, 0, 1, 1, 6, 7, 0}, "byte 0: a screen of 80x0"},
      {"snapshot after the final one", Concat({Screen('F', 80, 25), Screen('S', 80, 25)}),
       "byte 4008: a 'S' record after the final snapshot"},
      {"two final snapshots", Concat({Screen('F', 80, 25), Screen('F', 80, 25)}),
       "byte 4008: a 'F' record after the final snapshot"},
      {"snapshot after the exit", Concat({End('X'), Screen('S', 80, 25)}),
       "byte 8: a 'S' record after the end record"},
      {"two ends", Concat({End('N'), End('X')}), "byte 8: a 'X' record after the end record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    script::Result<std::vector<SnapshotRecord>> records = ReadSnapshotFile(c.file);
    EXPECT_FALSE(records.ok());
    EXPECT_EQ(records.error, c.error);
    // Good records before the bad one are dropped, as in the case where a whole screen precedes
    // the unknown kind.
    EXPECT_TRUE(records.value.empty());
  }
}

// Bytes of any kind, most of them starting like a record, are read or refused, never read past.
TEST(SnapshotFile, GarbageIsReadOrRefusedNeverOverrun) {
  // The seed is fixed and the standard defines what mt19937 yields, so each run tries the same
  // files and a failing round can be repeated.
  std::mt19937 random(866);
  const uint8_t kinds[] = {'S', 'F', 'X', 'N', 0, 0xFF};
  int accepted = 0;
  for (int round = 0; round < 2000; ++round) {
    // At most 63 bytes, which leaves room for a few tiny records: a 2x2 screen takes 8 + 8 = 16.
    Bytes file(random() % 64);
    for (uint8_t& byte : file)
      byte = uint8_t(random() % 4 == 0 ? random() : random() % 3);
    // Four of the six first bytes are valid kinds. With most other bytes from 0 to 2, sizes stay
    // small and bytes that must be 0 often are, so some files get past the header checks.
    if (!file.empty()) file[0] = kinds[random() % std::size(kinds)];
    script::Result<std::vector<SnapshotRecord>> records = ReadSnapshotFile(file);
    if (!records.ok()) {
      EXPECT_EQ(records.error.rfind("byte ", 0), 0u) << records.error;
      continue;
    }
    // An empty file is accepted as well but proves nothing, so it is not counted; otherwise the
    // last check could pass without one record having been read.
    if (!records.value.empty()) ++accepted;
    for (const SnapshotRecord& record : records.value)
      EXPECT_EQ(record.cells.size(), size_t(record.columns) * record.rows * 2);
  }
  EXPECT_GT(accepted, 0) << "some small screens and end records should have been read";
}

}  // namespace
