// INT 21h's functions on file handles: reads and writes at the position that seeks move, a write
// of nothing cutting the file, handles running out, refused or closed with the program that
// opened them, and the drive's faults (full, read-only, reads that differ) as tests switch them.
#include <gtest/gtest.h>

#include <string>

#include "platform/emulated/machine.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "tests/platform/emulated/dos_file_calls.h"
#include "tests/platform/emulated/exec_request.h"

namespace {

using test_platform::Close;
using test_platform::Create;
using test_platform::Dos;
using test_platform::Open;
using test_platform::Read;
using test_platform::Seek;
using test_platform::Write;

constexpr uint8_t ReadOnly = 0, WriteOnly = 1, ReadWrite = 2;
constexpr uint8_t FromStart = 0, FromPosition = 1, FromEnd = 2;
constexpr const char FilePath[] = "C:\\SWAP.TMP";

TEST(DosFileHandle, ReadsAndWritesGoWhereSeeksPutThePosition) {
  emulated::Machine pc;
  uint16_t file = Create(pc, FilePath).ax;
  EXPECT_EQ(Write(pc, file, "hello world").ax, 11);
  EXPECT_EQ(Seek(file, FromStart, 0), 0u);
  EXPECT_EQ(Read(pc, file, 5), "hello");
  EXPECT_EQ(Seek(file, FromPosition, 1), 6u);
  EXPECT_EQ(Read(pc, file, 100), "world");
  EXPECT_EQ(Read(pc, file, 100), "");
  EXPECT_EQ(Seek(file, FromEnd, -5), 6u);
  EXPECT_EQ(Write(pc, file, "WORLD").ax, 5);
  // Past the end a read finds nothing; a write there fills the gap with zeros.
  EXPECT_EQ(Seek(file, FromEnd, 3), 14u);
  EXPECT_EQ(Read(pc, file, 10), "");
  EXPECT_EQ(Write(pc, file, "!").ax, 1);
  EXPECT_EQ(pc.drive().FileBytes(FilePath), std::string("hello WORLD\0\0\0!", 15));
  // A write of nothing cuts the file at the position, or lengthens it to there.
  EXPECT_EQ(Seek(file, FromStart, 5), 5u);
  pc::Regs cut = Write(pc, file, "");
  EXPECT_FALSE(cut.Carry());
  EXPECT_EQ(cut.ax, 0);
  EXPECT_EQ(pc.drive().FileBytes(FilePath), "hello");
  EXPECT_EQ(Seek(file, FromEnd, 0), 5u);
  EXPECT_EQ(Seek(file, FromPosition, 2), 7u);
  Write(pc, file, "");
  EXPECT_EQ(pc.drive().FileBytes(FilePath), std::string("hello\0\0", 7));
  // Positions are 32 bits wide: far past 64 KB, and back before the start as DOS wraps them.
  EXPECT_EQ(Seek(file, FromStart, 0x12345), 0x12345u);
  EXPECT_EQ(Seek(file, FromStart, -1), 0xFFFFFFFFu);
  pc::Regs badOrigin = Dos({.ax = 0x4203, .bx = file});
  EXPECT_TRUE(badOrigin.Carry());
  EXPECT_EQ(badOrigin.ax, 1);
  EXPECT_FALSE(Close(file).Carry());
}

TEST(DosFileHandle, HandlesThatAreNoneOrOpenForTheOtherAccessAreRefused) {
  emulated::Machine pc;
  pc.drive().AddFile(FilePath, "bytes");
  uint16_t reading = Open(pc, FilePath, ReadOnly).ax;
  uint16_t writing = Open(pc, FilePath, WriteOnly).ax;
  uint16_t both = Open(pc, FilePath, ReadWrite).ax;
  pc::Regs regs;
  EXPECT_EQ(Read(pc, reading, 5), "bytes");
  EXPECT_EQ(Read(pc, both, 5), "bytes");
  EXPECT_EQ(Write(pc, writing, "B").ax, 1);
  EXPECT_EQ(Write(pc, both, "!").ax, 1);
  EXPECT_EQ(pc.drive().FileBytes(FilePath), "Bytes!");  // one file under every handle

  Read(pc, writing, 1, &regs);
  EXPECT_TRUE(regs.Carry());
  EXPECT_EQ(regs.ax, 5);
  regs = Write(pc, reading, "x");
  EXPECT_TRUE(regs.Carry());
  EXPECT_EQ(regs.ax, 5);
  EXPECT_FALSE(Close(reading).Carry());
  for (uint16_t none : {reading, uint16_t(19), uint16_t(20), uint16_t(0x7777)}) {
    SCOPED_TRACE(none);
    for (pc::Regs call : {pc::Regs{.ax = 0x3E00, .bx = none}, pc::Regs{.ax = 0x3F00, .bx = none},
                          pc::Regs{.ax = 0x4000, .bx = none}, pc::Regs{.ax = 0x4200, .bx = none}}) {
      regs = Dos(call);
      EXPECT_TRUE(regs.Carry());
      EXPECT_EQ(regs.ax, 6);
    }
  }
}

TEST(DosFileHandle, AProgramHasFifteenAndAChildsGoWhenItEnds) {
  emulated::Machine pc;
  pc.drive().AddFile(FilePath, "bytes");
  uint16_t opened[15];
  for (uint16_t& file : opened) {
    pc::Regs regs = Open(pc, FilePath, ReadOnly);
    ASSERT_FALSE(regs.Carry());
    file = regs.ax;
  }
  for (uint16_t ax : {0x3D00, 0x3C00, 0x5A00, 0x5B00}) {
    pc::Regs refused = test_platform::WithPath(pc, uint16_t(ax), ax == 0x5A00 ? "C:\\" : FilePath);
    EXPECT_TRUE(refused.Carry()) << std::hex << ax;
    EXPECT_EQ(refused.ax, 4) << std::hex << ax;
  }
  Close(opened[3]);
  EXPECT_EQ(Open(pc, FilePath, ReadOnly).ax, opened[3]);  // the lowest free handle again
  for (uint16_t file : opened)
    Close(file);

  // What a child leaves open is closed when it ends; the parent's own stay open.
  uint16_t parents = Open(pc, FilePath, ReadOnly).ax;
  uint16_t childs = 0;
  pc.RegisterProgram("C:\\CHILD.EXE", [&](uint16_t) { childs = Open(pc, FilePath, ReadOnly).ax; });
  ASSERT_FALSE(test_platform::Exec(pc, {.path = "C:\\CHILD.EXE"}).Carry());
  EXPECT_NE(childs, parents);
  EXPECT_TRUE(Close(childs).Carry());
  EXPECT_FALSE(Close(parents).Carry());
}

TEST(DosFileHandle, AFullDriveWritesWhatFitsAndADeleteGivesTheRoomBack) {
  emulated::Profile profile;
  profile.drive.freeBytes = 10;
  emulated::Machine pc{profile};
  uint16_t file = Create(pc, FilePath).ax;
  EXPECT_EQ(Write(pc, file, "1234").ax, 4);
  pc::Regs partly = Write(pc, file, "5678901234");
  EXPECT_FALSE(partly.Carry());  // DOS says so by the count alone
  EXPECT_EQ(partly.ax, 6);
  EXPECT_EQ(Write(pc, file, "x").ax, 0);
  EXPECT_EQ(pc.drive().faults().freeBytes, 0u);
  // Over what is there a write takes no room.
  Seek(file, FromStart, 2);
  EXPECT_EQ(Write(pc, file, "ab").ax, 2);
  // Nothing fits past the end: the file does not grow up to there either.
  Seek(file, FromEnd, 100);
  EXPECT_EQ(Write(pc, file, "far").ax, 0);
  EXPECT_EQ(pc.drive().FileBytes(FilePath), "12ab567890");
  Close(file);

  EXPECT_FALSE(test_platform::WithPath(pc, 0x4100, FilePath).Carry());
  EXPECT_EQ(pc.drive().faults().freeBytes, 10u);
  file = Create(pc, FilePath).ax;
  EXPECT_EQ(Write(pc, file, "0123456789").ax, 10);
}

TEST(DosFileHandle, AReadOnlyDriveRefusesEveryChange) {
  emulated::Machine pc;
  pc.drive().AddFolder("C:\\TEMP");
  pc.drive().AddFile(FilePath, "bytes");
  uint16_t openedBefore = Open(pc, FilePath, ReadWrite).ax;
  pc.drive().faults().readOnly = true;  // switched on while the program runs
  struct {
    const char* name;
    uint16_t ax;
    const char* path;
  } const refusals[] = {
      {"create", 0x3C00, "C:\\TEMP\\NEW.TMP"},
      {"create over", 0x3C00, FilePath},
      {"create unique", 0x5A00, "C:\\TEMP\\"},
      {"create new", 0x5B00, "C:\\TEMP\\NEW.TMP"},
      {"open for writing", 0x3D01, FilePath},
      {"open for both", 0x3D02, FilePath},
      {"delete", 0x4100, FilePath},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    pc::Regs regs = test_platform::WithPath(pc, c.ax, c.path);
    EXPECT_TRUE(regs.Carry());
    EXPECT_EQ(regs.ax, 5);
  }
  pc::Regs write = Write(pc, openedBefore, "x");
  EXPECT_TRUE(write.Carry());
  EXPECT_EQ(write.ax, 5);
  uint16_t reading = Open(pc, FilePath, ReadOnly).ax;
  EXPECT_EQ(Read(pc, reading, 10), "bytes");
  EXPECT_EQ(pc.drive().Files(), std::vector<std::string>{FilePath});
  EXPECT_EQ(pc.drive().FileBytes(FilePath), "bytes");
}

TEST(DosFileHandle, ReadsThatDifferGiveTheFirstByteOfEachOtherThanWritten) {
  emulated::Machine pc;
  uint16_t file = Create(pc, FilePath).ax;
  Write(pc, file, "image");
  pc.drive().faults().readsDiffer = true;
  Seek(file, FromStart, 0);
  EXPECT_EQ(Read(pc, file, 3), "jma");
  EXPECT_EQ(Read(pc, file, 3), "he");
  EXPECT_EQ(pc.drive().FileBytes(FilePath), "image");  // the file itself holds what was written
}

}  // namespace
