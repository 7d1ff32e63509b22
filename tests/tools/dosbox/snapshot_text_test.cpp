// A snapshot file in kelvorin-sim's text: a snapshot taken of an emulated PC the way the DOS
// harness takes it (INT 10h 03h and the video memory the adapter shows) reads back as exactly
// the PC's own screen dump, so a run under DOSBox and an emulated run compare as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bios_calls.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/testing/screen_dump.h"
#include "platform/pc_facts.h"
#include "tools/dosbox/snapshot_text.h"
#include "tools/script/snapshot_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// What the harness writes: the header from INT 10h 03h, then the adapter's video memory.
void AppendSnapshot(Bytes& file, emulated::Machine& pc, char kind) {
  bios::CursorState cursor = bios::ReadCursor();
  file.insert(file.end(), {uint8_t(kind), pc.Columns(), pc.Rows(), uint8_t(cursor.place.column + 1),
                           uint8_t(cursor.place.row + 1), cursor.shapeTop, cursor.shapeBottom, 0});
  const uint8_t* video = pc.memory().At(pc::Linear(pc.VideoBase()));
  file.insert(file.end(), video, video + pc.Columns() * pc.Rows() * 2);
}

// "Проверка ╔═╗" at (column, row) in `attribute`, in code page 866.
void Draw(emulated::Machine& pc, uint8_t column, uint8_t row, uint8_t attribute) {
  const uint8_t text[] = {0x8F, 0xE0, 0xAE, 0xA2, 0xA5, 0xE0, 0xAA, 0xA0, ' ', 0xC9, 0xCD, 0xBB};
  uint8_t* cell = pc.memory().At(pc::Linear(pc.VideoBase()) + ((row - 1u) * 80 + column - 1u) * 2);
  for (uint8_t character : text) {
    *cell++ = character;
    *cell++ = attribute;
  }
}

std::string TextOf(const Bytes& file) {
  script::Result<std::vector<script::SnapshotRecord>> records = script::ReadSnapshotFile(file);
  EXPECT_TRUE(records.ok()) << records.error;
  return dosbox::SnapshotText(records.value);
}

emulated::Profile VgaRows(uint8_t rows) {
  emulated::Profile profile;
  profile.rows = rows;
  return profile;
}

TEST(SnapshotText, IsTheEmulatedPcsScreenDump) {
  struct {
    const char* name;
    emulated::Profile profile;
    uint16_t shape, position;
  } const cases[] = {
      {"colour, cursor moved", {}, 0x0607, 0x0C27},
      {"cursor hidden", {}, 0x2607, 0x0000},
      {"monochrome, block cursor", emulated::Profile::Mda(), 0x000D, 0x184F},
      {"50 rows", VgaRows(50), 0x0607, 0x3100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    emulated::Machine pc{c.profile};
    Bytes file;
    Draw(pc, 1, 1, 0x1F);
    bios::SetCursorShape(c.shape);
    bios::SetCursor(uint8_t(c.position), uint8_t(c.position >> 8));
    AppendSnapshot(file, pc, 'S');
    std::string first = emulated::testing::DumpScreen(pc);
    Draw(pc, 69, pc.Rows(), 0xCE);
    AppendSnapshot(file, pc, 'F');
    file.insert(file.end(), {'X', 7, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(TextOf(file), first + emulated::testing::DumpScreen(pc) + "--- exit 7\n");
  }
}

// CH and CL come raw from the BIOS: only bits 0-4 are scan lines, bit 5 of CH hides the cursor.
TEST(SnapshotText, ShowsTheCursorShapesLines) {
  struct {
    uint8_t ch, cl;
    const char* header;
  } const cases[] = {
      {0x06, 0x07, "--- screen 80x25 cursor 3,4 lines 6-7"},
      {0x46, 0xE7, "--- screen 80x25 cursor 3,4 lines 6-7"},
      {0x00, 0x0D, "--- screen 80x25 cursor 3,4 lines 0-13"},
      {0x20, 0x07, "--- screen 80x25 cursor 3,4 lines off"},
      {0x3F, 0x1F, "--- screen 80x25 cursor 3,4 lines off"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    Bytes file = {'F', 80, 25, 3, 4, c.ch, c.cl, 0};
    file.resize(file.size() + 80 * 25 * 2, ' ');
    std::string text = TextOf(file);
    EXPECT_EQ(text.substr(0, text.find('\n')), c.header);
  }
}

TEST(SnapshotText, EndsWithTheWayTheRunEnded) {
  emulated::Machine pc;
  Bytes scene;
  AppendSnapshot(scene, pc, 'F');
  EXPECT_EQ(TextOf(scene), emulated::testing::DumpScreen(pc))
      << "a program's own final screen has no exit line";
  Bytes ranOut = scene;
  ranOut.insert(ranOut.end(), {'N', 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(TextOf(ranOut), emulated::testing::DumpScreen(pc) + "--- exit none\n");
}

}  // namespace
