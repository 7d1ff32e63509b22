// Undoing /f with the real clamscan: --list-quarantine names each file with where it came from
// and its verdict, and --restore puts it back byte for byte with its mode (execute bits too),
// never over a file that took its name meanwhile, and says what it did.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/scanners/clamav/clamav_fixture.h"

namespace {

using namespace clamav_test;

mode_t ModeOf(const fs::path& path) {
  struct stat status = {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

class QuarantineUndoTest : public ClamavTest {
 protected:
  // A /f scan of two programs undone.
  void CheckRestore();
};

// On the place's file system (by rename) and on another (by copy).
TEST_F(QuarantineUndoTest, TheQuarantineListsWhatItHoldsAndGivesItBack) {
  const fs::path elsewhere = "/dev/shm/kelvorin-undo-" + std::to_string(getpid());
  for (const fs::path& folder : {base / "quarantine", elsewhere / "q"}) {
    SCOPED_TRACE(folder);
    quarantine = folder;
    fs::remove_all(tree);
    CheckRestore();
  }
  fs::remove_all(elsewhere);
}

void QuarantineUndoTest::CheckRestore() {
  fs::path tool = Put("bin/tool.exe", Sample, 0755);
  fs::path other = Put("docs/bad.exe", Sample, 0640);
  Result scan = Run({"/f/g/b"});
  ASSERT_EQ(scan.exitCode, 1) << scan.output;
  ASSERT_FALSE(fs::exists(tool));
  ASSERT_FALSE(fs::exists(other));

  Result list = Run({"--list-quarantine"});
  const std::string from = ", moved ";
  EXPECT_NE(list.output.find("The quarantine " + quarantine.string() + " holds 2 files\n"),
            std::string::npos)
      << list.output;
  for (const fs::path& origin : {other, tool}) {
    std::string line = origin.filename().string() + "\tfrom " + origin.string() + from;
    size_t at = list.output.find(line);
    ASSERT_NE(at, std::string::npos) << list.output;
    EXPECT_NE(list.output.find(std::string("infected: ") + Virus + "\n", at), std::string::npos);
  }
  EXPECT_EQ(list.exitCode, 0);

  // A file that took the name meanwhile stays; the quarantine keeps its own.
  Put("bin/tool.exe", "a new tool");
  Result refused = Run({"--restore", "tool.exe"});
  EXPECT_EQ(refused.output, "tool.exe is not restored to " + tool.string() +
                                ": a file of that name is there now\n");
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(Read(tool), "a new tool");
  EXPECT_EQ(Read(quarantine / "tool.exe"), Sample);

  fs::remove(tool);
  Result restored = Run({"--restore", "tool.exe"});
  EXPECT_EQ(restored.output, "Restored tool.exe to " + tool.string() + ", mode 0755\n");
  EXPECT_EQ(restored.exitCode, 0);
  EXPECT_EQ(Read(tool), Sample);
  EXPECT_EQ(ModeOf(tool), 0755u);
  EXPECT_FALSE(fs::exists(quarantine / "tool.exe"));

  EXPECT_EQ(Run({"--restore", "bad.exe"}).exitCode, 0);
  EXPECT_EQ(ModeOf(other), 0640u);
  for (const char* name : {"tool.exe", "../tree/docs/bad.exe", ".kelvorin-records", ""}) {
    SCOPED_TRACE(name);
    Result none = Run({"--restore", name});
    EXPECT_NE(none.output.find("is not in the quarantine"), std::string::npos) << none.output;
    EXPECT_EQ(none.exitCode, 2);
  }
  EXPECT_NE(Run({"--list-quarantine"}).output.find("holds 0 files"), std::string::npos);
}

}  // namespace
