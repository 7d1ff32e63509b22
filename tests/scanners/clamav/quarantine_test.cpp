// The quarantine: where the environment puts it, a file moved there by rename or by copy with
// its bytes and without its execute bits, names already taken never overwritten, a file already
// there left alone, and a move that cannot be made keeping the file where it was.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "scanners/clamav/quarantine.h"

namespace {

namespace fs = std::filesystem;
using clamav::MoveMethod;
using clamav::MoveResult;
using clamav::MoveToQuarantine;

std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

clamav::FileIdentity IdentityOf(const fs::path& path) {
  struct stat status = {};
  lstat(path.c_str(), &status);
  return {status.st_dev, status.st_ino};
}

mode_t ModeOf(const fs::path& path) {
  struct stat status = {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

class QuarantineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = fs::temp_directory_path() /
           ("kelvorin-quarantine-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(base / "tree");
  }
  void TearDown() override { fs::remove_all(base); }

  fs::path Put(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
    fs::path path = base / "tree" / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    chmod(path.c_str(), mode);
    return path;
  }

  fs::path base;
};

TEST_F(QuarantineTest, MovesAFileWithItsBytesAndNeverOverwritesOne) {
  for (MoveMethod method : {MoveMethod::RenameOrCopy, MoveMethod::Copy}) {
    SCOPED_TRACE(method == MoveMethod::Copy ? "copy" : "rename");
    const fs::path folder = base / "made" / "here" / "quarantine";
    const std::string bytes = std::string("MZ\0\x01", 4) + std::string(200000, 'v');
    std::vector<fs::path> moved;
    for (const char* from : {"a/bad.exe", "b/bad.exe", "c/bad.exe"}) {
      fs::path file = Put(from, bytes + from, 06755);
      clamav::Quarantined result = MoveToQuarantine(file, folder, IdentityOf(file), method);
      ASSERT_EQ(result.result, MoveResult::Moved) << result.error;
      EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
      moved.push_back(result.destination);
    }
    EXPECT_EQ(moved, (std::vector<fs::path>{folder / "bad.exe", folder / "bad.exe.1",
                                            folder / "bad.exe.2"}));
    EXPECT_EQ(Read(moved[0]), bytes + "a/bad.exe");
    EXPECT_EQ(Read(moved[2]), bytes + "c/bad.exe");
    for (const fs::path& path : moved)
      EXPECT_EQ(ModeOf(path), 0644u) << path;
    for (const fs::path& made : {base / "made", base / "made/here", folder})
      EXPECT_EQ(ModeOf(made), 0700u) << made;
    fs::remove_all(base / "made");
  }
}

TEST_F(QuarantineTest, LeavesAFileThatIsAlreadyThere) {
  fs::path file = Put("q/bad.exe", "bytes");
  clamav::Quarantined result = MoveToQuarantine(file, base / "tree" / "q", IdentityOf(file));
  EXPECT_EQ(result.result, MoveResult::AlreadyThere);
  EXPECT_EQ(Read(file), "bytes");
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(base / "tree" / "q"), {}),
            std::vector<fs::path>{file});
}

TEST_F(QuarantineTest, AMoveThatCannotBeMadeKeepsTheFile) {
  fs::path file = Put("bad.exe", "bytes");
  Put("plain", "a file, not a folder");
  // Checked, then put aside for another file of the same name.
  fs::path checked = Put("swapped.exe", "checked");
  clamav::FileIdentity checkedIdentity = IdentityOf(checked);
  fs::rename(checked, base / "tree" / "aside.exe");
  Put("swapped.exe", "another file");
  fs::create_symlink(file, base / "tree" / "link.exe");
  struct Case {
    const char* what;
    fs::path file;
    fs::path folder;
  };
  for (const Case& bad : {Case{"the quarantine is a file", file, base / "tree" / "plain"},
                          Case{"below a file", file, base / "tree" / "plain" / "q"},
                          Case{"a link", base / "tree" / "link.exe", base / "q"},
                          Case{"no such file", base / "tree" / "none.exe", base / "q"},
                          Case{"not the file checked", checked, base / "q"}}) {
    SCOPED_TRACE(bad.what);
    clamav::FileIdentity identity = bad.file == checked ? checkedIdentity : IdentityOf(bad.file);
    for (MoveMethod method : {MoveMethod::RenameOrCopy, MoveMethod::Copy}) {
      clamav::Quarantined result = MoveToQuarantine(bad.file, bad.folder, identity, method);
      EXPECT_EQ(result.result, MoveResult::Failed);
      EXPECT_FALSE(result.error.empty());
    }
  }
  EXPECT_EQ(Read(file), "bytes");
  EXPECT_TRUE(fs::is_symlink(base / "tree" / "link.exe"));
  EXPECT_EQ(Read(base / "tree" / "plain"), "a file, not a folder");
  EXPECT_FALSE(fs::exists(base / "q" / "link.exe"));
  EXPECT_EQ(Read(checked), "another file");
  EXPECT_FALSE(fs::exists(base / "q" / "swapped.exe"));
}

TEST_F(QuarantineTest, ItsFolderComesFromTheEnvironment) {
  struct Case {
    std::optional<std::string> quarantine, dataHome, home;
    std::optional<fs::path> expected;
  };
  fs::path current = fs::current_path();
  auto set = [](const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  };
  auto get = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const char* names[] = {"KELVORIN_QUARANTINE", "XDG_DATA_HOME", "HOME"};
  std::optional<std::string> saved[] = {get(names[0]), get(names[1]), get(names[2])};
  const std::vector<Case> cases = {
      {"/srv/q", "/data", "/home/u", fs::path("/srv/q")},
      {"rel/q", std::nullopt, "/home/u", current / "rel/q"},
      {std::nullopt, "/data", "/home/u", fs::path("/data/kelvorin/quarantine")},
      // A relative XDG_DATA_HOME is to be ignored.
      {std::nullopt, "data", "/home/u", fs::path("/home/u/.local/share/kelvorin/quarantine")},
      {"", "", "/home/u", fs::path("/home/u/.local/share/kelvorin/quarantine")},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected ? c.expected->string() : "none");
    set(names[0], c.quarantine);
    set(names[1], c.dataHome);
    set(names[2], c.home);
    EXPECT_EQ(clamav::QuarantineFolder(), c.expected);
  }
  for (size_t i = 0; i < std::size(names); ++i)
    set(names[i], saved[i]);
}

}  // namespace
