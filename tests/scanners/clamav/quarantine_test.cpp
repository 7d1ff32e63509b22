// The quarantine: where the environment puts it, a file moved there by rename or by copy with
// its bytes and without its execute bits, names already taken never overwritten (a long name cut
// to leave room), each move in the record, a file already there left alone, a move that cannot be
// made keeping the file where it was, and nothing moved but the very file that was checked,
// beneath the place: no folder swapped for a link leads out of it, and no hard link's other names
// lose their mode.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "scanners/clamav/quarantine.h"
#include "scanners/clamav/quarantine_record.h"

namespace {

namespace fs = std::filesystem;
using clamav::MoveMethod;
using clamav::MoveResult;

std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  // A file that is missing or cannot be opened reads as an empty string, so a comparison with
  // expected bytes fails without a separate check.
  text << file.rdbuf();
  return text.str();
}

// Uses lstat so that a link would show its own mode, and keeps the setuid, setgid and sticky bits
// along with the nine permission bits.
mode_t ModeOf(const fs::path& path) {
  struct stat status = {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

class QuarantineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests apart when several run at once.
    base = fs::temp_directory_path() /
           ("kelvorin-quarantine-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(base / "tree");
  }
  void TearDown() override { fs::remove_all(base); }

  // The file as the walk would have checked it: its device and inode now, its path beneath the
  // tree, unless `checked` says which file that was.
  clamav::Quarantined Move(const fs::path& file, const fs::path& folder,
                           MoveMethod method = MoveMethod::RenameOrCopy,
                           std::optional<fs::path> checked = std::nullopt) {
    struct stat status = {};
    lstat(checked.value_or(file).c_str(), &status);
    int place = open((base / "tree").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string placePath = (base / "tree").string();
    std::string beneath = file.lexically_relative(base / "tree").string();
    clamav::CheckedFile checkedFile = {place, placePath, beneath, status.st_dev, status.st_ino};
    clamav::Quarantined result =
        clamav::MoveToQuarantine(checkedFile, folder, "Kelvorin.Test.UNOFFICIAL", method);
    close(place);
    return result;
  }

  std::vector<clamav::QuarantineRecord> Records(const fs::path& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<clamav::QuarantineRecord> records = clamav::ReadRecords(fd);
    if (fd >= 0) close(fd);
    return records;
  }

  fs::path Put(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
    fs::path path = base / "tree" / name;
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the caller moves it.
    std::ofstream(path, std::ios::binary) << bytes;
    // Sets the mode exactly, whatever the umask, and can add the setuid and setgid bits that
    // creating the file would not.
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
      clamav::Quarantined result = Move(file, folder, method);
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
    std::vector<clamav::QuarantineRecord> records = Records(folder);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].name, "bad.exe.1");
    EXPECT_EQ(records[1].origin, (base / "tree/b/bad.exe").string());
    EXPECT_EQ(records[1].mode & 07777, 06755u);  // as it was, for the way back
    EXPECT_EQ(records[1].verdict, "Kelvorin.Test.UNOFFICIAL");
    EXPECT_LE(std::abs(records[1].when - std::time(nullptr)), 60);
    fs::remove_all(base / "made");
  }
}

TEST_F(QuarantineTest, LeavesAFileThatIsAlreadyThere) {
  fs::path file = Put("q/bad.exe", "bytes");
  clamav::Quarantined result = Move(file, base / "tree" / "q");
  EXPECT_EQ(result.result, MoveResult::AlreadyThere);
  EXPECT_EQ(Read(file), "bytes");
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(base / "tree" / "q"), {}),
            std::vector<fs::path>{file});
}

TEST_F(QuarantineTest, AMoveThatCannotBeMadeKeepsTheFile) {
  fs::path file = Put("bad.exe", "bytes");
  Put("plain", "a file, not a folder");
  fs::create_symlink(file, base / "tree" / "link.exe");
  struct Case {
    const char* what;
    fs::path file;
    fs::path folder;
  };
  for (const Case& bad : {Case{"the quarantine is a file", file, base / "tree" / "plain"},
                          Case{"below a file", file, base / "tree" / "plain" / "q"},
                          Case{"a link", base / "tree" / "link.exe", base / "q"},
                          Case{"no such file", base / "tree" / "none.exe", base / "q"}}) {
    SCOPED_TRACE(bad.what);
    for (MoveMethod method : {MoveMethod::RenameOrCopy, MoveMethod::Copy}) {
      clamav::Quarantined result = Move(bad.file, bad.folder, method);
      EXPECT_NE(result.result, MoveResult::Moved);
      EXPECT_FALSE(result.error.empty());
    }
  }
  EXPECT_EQ(Read(file), "bytes");
  EXPECT_TRUE(fs::is_symlink(base / "tree" / "link.exe"));
  EXPECT_EQ(Read(base / "tree" / "plain"), "a file, not a folder");
  EXPECT_FALSE(fs::exists(base / "q" / "link.exe"));
}

// Between the check and the move a folder of the place becomes a link to a folder outside it, or
// the file becomes another: nothing is moved, the outside least of all.
TEST_F(QuarantineTest, MovesOnlyTheFileThatWasCheckedBeneathThePlace) {
  fs::create_directories(base / "outside" / "sub");
  std::ofstream(base / "outside" / "sub" / "bad.exe") << "outside";
  for (MoveMethod method : {MoveMethod::RenameOrCopy, MoveMethod::Copy}) {
    fs::path checked = Put("sub/bad.exe", "inside");
    fs::rename(base / "tree" / "sub", base / "tree" / "was-sub");
    fs::create_directory_symlink(base / "outside" / "sub", base / "tree" / "sub");
    clamav::Quarantined result =
        Move(checked, base / "q", method, base / "tree" / "was-sub" / "bad.exe");
    EXPECT_EQ(result.result, MoveResult::Changed) << result.error;
    EXPECT_EQ(result.error, "it changed while it was checked");
    fs::remove(base / "tree" / "sub");
    fs::remove_all(base / "tree" / "was-sub");

    fs::path file = Put("other.exe", "checked");
    fs::path replaced = base / "tree" / "replaced.exe";
    fs::rename(file, replaced);
    Put("other.exe", "another");
    EXPECT_EQ(Move(file, base / "q", method, replaced).result, MoveResult::Changed);
    EXPECT_EQ(Read(file), "another");
  }
  EXPECT_EQ(Read(base / "outside" / "sub" / "bad.exe"), "outside");
  EXPECT_FALSE(fs::exists(base / "q" / "bad.exe"));
}

// A name of the place that is a hard link of a file outside it: the quarantine gets a copy without
// execute bits, the name goes, and the other name keeps its bytes and its mode.
TEST_F(QuarantineTest, CopiesAFileWithOtherLinksAndLeavesTheirMode) {
  fs::create_directories(base / "outside");
  std::ofstream(base / "outside" / "tool") << "shared";
  chmod((base / "outside" / "tool").c_str(), 0755);
  fs::path file = base / "tree" / "bad.exe";
  fs::create_hard_link(base / "outside" / "tool", file);
  clamav::Quarantined result = Move(file, base / "q");
  ASSERT_EQ(result.result, MoveResult::Moved) << result.error;
  EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
  EXPECT_EQ(Read(result.destination), "shared");
  EXPECT_EQ(ModeOf(result.destination), 0644u);
  EXPECT_EQ(ModeOf(base / "outside" / "tool"), 0755u);
  EXPECT_EQ(fs::hard_link_count(base / "outside" / "tool"), 1u);
}

// A name of 255 bytes (the file system's most) already taken: the next one is cut, at a
// character's start, so that ".1" fits, and the record keeps where it came from.
TEST_F(QuarantineTest, ShortensALongNameSoThatItsSuffixFits) {
  std::string name;
  for (int i = 0; i < 127; ++i)
    name += "ж";  // two bytes each
  name += ".";
  ASSERT_EQ(name.size(), 255u);
  ASSERT_EQ(Move(Put("one/" + name, "first"), base / "q").result, MoveResult::Moved);
  clamav::Quarantined result = Move(Put("two/" + name, "second"), base / "q");
  ASSERT_EQ(result.result, MoveResult::Moved) << result.error;
  const std::string shortened = name.substr(0, 252) + ".1";  // 253 would cut a character
  EXPECT_EQ(result.destination.filename().string(), shortened);
  EXPECT_EQ(Read(base / "q" / shortened), "second");
  std::vector<clamav::QuarantineRecord> records = Records(base / "q");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].origin, (base / "tree" / "two" / name).string());
}

// No name can break the record's line or add a field to it, and a line that is no record (torn,
// or made by hand) is passed over.
TEST(QuarantineRecord, KeepsEveryNameOnOneLineOfItsOwn) {
  for (const std::string& name : {std::string("plain.exe"), std::string("tab\there"),
                                  std::string("two\nlines\r"), std::string("back\\slash\\x41"),
                                  std::string("nul\0byte", 8), std::string("\x1b[31mred\x7f")}) {
    SCOPED_TRACE(name);
    clamav::QuarantineRecord record = {name, "/place/" + name, 1767225600, 0100755, "Virus\tName"};
    std::string line = clamav::RecordLine(record);
    ASSERT_TRUE(line.ends_with("\n"));
    line.pop_back();
    EXPECT_EQ(line.find_first_of("\n\r"), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << line;
    clamav::QuarantineRecord read;
    ASSERT_TRUE(clamav::ParseRecordLine(line, read)) << line;
    EXPECT_EQ(read.name, name);
    EXPECT_EQ(read.origin, record.origin);
    EXPECT_EQ(read.when, record.when);
    EXPECT_EQ(read.mode & 07777, 0755u);
    EXPECT_EQ(read.verdict, record.verdict);
  }
  clamav::QuarantineRecord read;
  for (const char* bad :
       {"", "a\t/b\t2026-01-01T00:00:00Z\t0644",  // a field short
        "a\trelative\t2026-01-01T00:00:00Z\t0644\tV", "a\t/b\tyesterday\t0644\tV",
        "a\t/b\t2026-01-01T00:00:00Z\t0x9\tV", "a\\q\t/b\t2026-01-01T00:00:00Z\t0644\tV"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(clamav::ParseRecordLine(bad, read));
  }
}

TEST_F(QuarantineTest, ItsFolderComesFromTheEnvironment) {
  struct Case {
    // No value means the variable is unset, while "" means set but empty; in `expected`, no value
    // means that there is no folder at all.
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
  // Copies the value, since the pointer from getenv may not outlive a later setenv or unsetenv of
  // that name.
  auto get = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const char* names[] = {"KELVORIN_QUARANTINE", "XDG_DATA_HOME", "HOME"};
  std::optional<std::string> saved[] = {get(names[0]), get(names[1]), get(names[2])};
  // With "rel/q" the result is absolute, joined to the current folder. Two empty strings count as
  // unset, so HOME decides.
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
    // Not fatal: an early return would skip the restoring below and leave changed variables to
    // later tests in this process.
    EXPECT_EQ(clamav::QuarantineFolder(), c.expected);
  }
  for (size_t i = 0; i < std::size(names); ++i)
    set(names[i], saved[i]);
}

}  // namespace
