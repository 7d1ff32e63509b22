// INT 21h's functions on files by their names, on drive C: in memory: creating, creating unique
// and new files, opening, deleting and the attributes, with DOS's error for each that cannot be.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "tests/platform/emulated/dos_file_calls.h"

namespace {

using test_platform::Close;
using test_platform::Create;
using test_platform::Dos;
using test_platform::Open;
using test_platform::WithPath;
using test_platform::Write;

using Files = std::vector<std::string>;

// C:\TEMP with a file and a read-only file in it.
void MakeTemp(emulated::Machine& pc) {
  // The files are put on the drive directly rather than through INT 21h, so a test's starting
  // state does not depend on the calls it checks. Every file list expected below counts on exactly
  // these two files.
  pc.drive().AddFolder("C:\\TEMP");
  pc.drive().AddFile("C:\\TEMP\\A.TMP", "a file", pc::AttributeArchive);
  pc.drive().AddFile("C:\\TEMP\\RO.TMP", "kept", pc::AttributeReadOnly | pc::AttributeArchive);
}

TEST(DosFile, TheCurrentDriveIsC) {
  emulated::Machine pc;
  // AH=19h answers in AL with drives counted from 0, so C: is 2. AH comes back as it was, hence
  // 1902h for the whole of AX.
  EXPECT_EQ(Dos({.ax = 0x1900}).ax, 0x1902);
}

TEST(DosFile, CreateGivesAnEmptyFileOpenForBothWithTheArchiveBit) {
  emulated::Machine pc;
  MakeTemp(pc);
  // The first path names no file yet and the second one that holds "a file". Both must end up with
  // just "new", so creating over a file has to drop its old bytes.
  for (const char* path : {"c:\\temp\\new.tmp", "C:\\TEMP\\A.TMP"}) {
    SCOPED_TRACE(path);
    pc::Regs created = Create(pc, path, pc::AttributeHidden);
    ASSERT_FALSE(created.Carry());
    // Handles 0 to 4 are the standard devices that DOS opens for each program, so a file's handle
    // starts at 5.
    EXPECT_GE(created.ax, 5);
    EXPECT_EQ(Write(pc, created.ax, "new").ax, 3);
    // The write left the file position at 3. Without going back to the start, the read would find
    // nothing; from there it asks for 10 bytes and gets the 3 there are.
    EXPECT_EQ(test_platform::Seek(created.ax, 0, 0), 0u);
    EXPECT_EQ(test_platform::Read(pc, created.ax, 10), "new");
    EXPECT_FALSE(Close(created.ax).Carry());
    EXPECT_EQ(pc.drive().FileBytes(path), "new");
    // Only the hidden bit was asked for; the archive bit is added by the create itself.
    EXPECT_EQ(WithPath(pc, 0x4300, path).cx, pc::AttributeHidden | pc::AttributeArchive);
  }
  // The list is in order of name, not of creation: NEW.TMP comes between the two files that were
  // there before it. A.TMP, created over, is listed once.
  EXPECT_EQ(pc.drive().Files(),
            (Files{"C:\\TEMP\\A.TMP", "C:\\TEMP\\NEW.TMP", "C:\\TEMP\\RO.TMP"}));
}

TEST(DosFile, CreateUniqueWritesANewNameAfterTheFolder) {
  emulated::Machine pc;
  MakeTemp(pc);
  struct {
    const char* folder;
    const char* separator;  // what comes before the name
    const char* qualified;
  } const cases[] = {
      {"C:\\TEMP\\", "", "C:\\TEMP\\"},
      {"c:\\temp\\", "", "C:\\TEMP\\"},
      {"C:\\TEMP", "\\", "C:\\TEMP\\"},
      {"C:\\", "", "C:\\"},
      {"", "", "C:\\"},
  };
  std::vector<std::string> names;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    pc::Regs created = WithPath(pc, 0x5A00, c.folder, pc::AttributeArchive);
    ASSERT_FALSE(created.Carry());
    // 5Ah adds the name to the caller's own text at DS:DX, so what it wrote starts where the
    // folder's terminating zero was. "C:\TEMP\" is followed by 8 characters, "C:\TEMP" by 9, the
    // first of them a backslash.
    pc::FarPtr after = pc::MakeFar(created.ds, uint16_t(created.dx + std::string(c.folder).size()));
    std::string written;
    for (uint16_t i = 0; pc.memory().Byte(after + i) != 0; ++i)
      written += char(pc.memory().Byte(after + i));
    ASSERT_EQ(written.size(), std::string(c.separator).size() + 8);
    std::string name = written.substr(written.size() - 8);
    EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF"), std::string::npos) << name;
    EXPECT_EQ(written.substr(0, written.size() - 8), c.separator);
    Write(pc, created.ax, "swapped");
    Close(created.ax);
    // Found by its full path, the file is shown to lie in the folder asked for; an empty folder
    // text means the root of C:.
    EXPECT_EQ(pc.drive().FileBytes(c.qualified + name), "swapped");
    names.push_back(name);
  }
  // std::unique only drops equal neighbours, so the names must be sorted first. It returns the end
  // just when no name came twice, here even across different folders.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  EXPECT_EQ(pc.drive().Files().size(), 2 + names.size());
}

TEST(DosFile, CreateNewRefusesAFileThatIsThere) {
  emulated::Machine pc;
  MakeTemp(pc);
  // 5Bh differs from 3Ch in this case: a file already there gives error 50h and keeps its bytes
  // instead of being emptied.
  pc::Regs refused = WithPath(pc, 0x5B00, "C:\\TEMP\\A.TMP");
  EXPECT_TRUE(refused.Carry());
  EXPECT_EQ(refused.ax, 0x50);
  EXPECT_EQ(pc.drive().FileBytes("C:\\TEMP\\A.TMP"), "a file");
  pc::Regs created = WithPath(pc, 0x5B00, "C:\\TEMP\\B.TMP");
  ASSERT_FALSE(created.Carry());
  EXPECT_EQ(pc.drive().FileBytes("C:\\TEMP\\B.TMP"), "");
}

TEST(DosFile, DeleteTakesTheFileOffTheDrive) {
  emulated::Machine pc;
  MakeTemp(pc);
  EXPECT_FALSE(WithPath(pc, 0x4100, "c:/temp/a.tmp").Carry());
  EXPECT_EQ(pc.drive().Files(), (Files{"C:\\TEMP\\RO.TMP"}));
}

TEST(DosFile, AttributesOfFilesAndFolders) {
  emulated::Machine pc;
  MakeTemp(pc);
  pc.drive().AddFolder("C:\\TEMP\\DEEPER\\STILL");
  struct {
    const char* path;
    uint16_t attributes;
  } const cases[] = {
      {"C:\\TEMP", pc::AttributeFolder},
      {"C:\\TEMP\\", pc::AttributeFolder},
      {"C:\\TEMP\\DEEPER\\STILL", pc::AttributeFolder},
      {"C:\\", pc::AttributeFolder},
      {"C:\\TEMP\\A.TMP", pc::AttributeArchive},
      {"C:\\TEMP\\RO.TMP", pc::AttributeReadOnly | pc::AttributeArchive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // AL=00h reads the attributes into CX. A folder answers the same with or without a backslash
    // at its end, and so does the root, which has no name of its own.
    pc::Regs regs = WithPath(pc, 0x4300, c.path);
    EXPECT_FALSE(regs.Carry());
    EXPECT_EQ(regs.cx, c.attributes);
  }
}

TEST(DosFile, ANameThatCannotBeAnswersDossError) {
  // Error 2 means that the folder exists but the last name is not in it, error 3 that the way to
  // it fails. So "C:\NONE" gives 2, being looked for in the root, while "C:\NONE\A.TMP" gives 3.
  struct {
    const char* name;
    uint16_t ax;
    const char* path;
    uint16_t cx;
    uint16_t error;
  } const cases[] = {
      {"open, no such file", 0x3D00, "C:\\TEMP\\NONE.TMP", 0, 2},
      {"open, no such folder", 0x3D00, "C:\\NONE\\A.TMP", 0, 3},
      {"open, a file as a folder", 0x3D00, "C:\\TEMP\\A.TMP\\B.TMP", 0, 3},
      {"open, another drive", 0x3D00, "D:\\TEMP\\A.TMP", 0, 3},
      {"open, a wildcard", 0x3D00, "C:\\TEMP\\*.TMP", 0, 3},
      {"open, a folder", 0x3D00, "C:\\TEMP", 0, 5},
      {"open, a read-only file for writing", 0x3D01, "C:\\TEMP\\RO.TMP", 0, 5},
      {"open, a read-only file for both", 0x3D02, "C:\\TEMP\\RO.TMP", 0, 5},
      {"open, access code 3", 0x3D03, "C:\\TEMP\\A.TMP", 0, 0x0C},
      {"create, no such folder", 0x3C00, "C:\\NONE\\A.TMP", 0, 3},
      {"create, over a read-only file", 0x3C00, "C:\\TEMP\\RO.TMP", 0, 5},
      {"create, over a folder", 0x3C00, "C:\\TEMP", 0, 5},
      {"create, a volume label", 0x3C00, "C:\\TEMP\\B.TMP", pc::AttributeVolumeLabel, 5},
      {"create, a folder", 0x3C00, "C:\\TEMP\\B.TMP", pc::AttributeFolder, 5},
      {"create unique, no such folder", 0x5A00, "C:\\NONE\\", 0, 3},
      {"create unique, a file as the folder", 0x5A00, "C:\\TEMP\\A.TMP\\", 0, 3},
      {"create new, no such folder", 0x5B00, "C:\\NONE\\A.TMP", 0, 3},
      {"delete, no such file", 0x4100, "C:\\TEMP\\NONE.TMP", 0, 2},
      {"delete, no such folder", 0x4100, "C:\\NONE\\A.TMP", 0, 3},
      {"delete, a folder", 0x4100, "C:\\TEMP", 0, 5},
      {"delete, a read-only file", 0x4100, "C:\\TEMP\\RO.TMP", 0, 5},
      {"attributes, no such file", 0x4300, "C:\\TEMP\\NONE.TMP", 0, 2},
      {"attributes, no such folder", 0x4300, "C:\\NONE", 0, 2},
      {"attributes, in no such folder", 0x4300, "C:\\NONE\\A.TMP", 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh machine, so a call that wrongly succeeds cannot spoil the cases after
    // it.
    emulated::Machine pc;
    MakeTemp(pc);
    pc::Regs regs = WithPath(pc, c.ax, c.path, c.cx);
    EXPECT_TRUE(regs.Carry());
    EXPECT_EQ(regs.ax, c.error);
    // A refused call must leave nothing behind: no B.TMP from a create with a bad attribute, no
    // new unique name, and neither file deleted or emptied.
    EXPECT_EQ(pc.drive().Files(), (Files{"C:\\TEMP\\A.TMP", "C:\\TEMP\\RO.TMP"}));
    EXPECT_EQ(pc.drive().FileBytes("C:\\TEMP\\A.TMP"), "a file");
  }
}

TEST(DosFile, SettingAttributesIsNotEmulated) {
  emulated::Machine pc;
  MakeTemp(pc);
  // The call throws instead of setting carry, so a program that relies on it stops the test and
  // does not go on with a made-up DOS error.
  EXPECT_THROW(WithPath(pc, 0x4301, "C:\\TEMP\\RO.TMP"), emulated::UnemulatedCall);
}

}  // namespace
