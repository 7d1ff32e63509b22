// The walk of a tree (scanners/common) seen from its visitor: name order, links never followed,
// a tree thousands of folders deep walked with a few descriptors, and a folder moved while the
// walk is below it: found again where it went, or, when what its names lead to is another
// folder, named and left rather than walked.
#include "scanners/common/tree_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/scanners/deep_tree.h"

namespace {

namespace fs = std::filesystem;
using scanner::WalkEntry;

size_t OpenDescriptors() {
  size_t count = 0;
  for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

// Keeps what the walk meets as lines, and the most descriptors open while it did.
class Recorder : public scanner::TreeVisitor {
 public:
  void RegularFile(const WalkEntry& entry) override {
    // The file is reached through its folder's descriptor, whatever its path's length.
    int fd = openat(entry.folder, entry.name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    char byte = 0;
    bool read = fd >= 0 && ::read(fd, &byte, 1) == 1;
    if (fd >= 0) close(fd);
    Note(entry.path + (read ? " file " + std::string(1, byte) : " unreadable file"));
    if (onFile) onFile(entry);
  }
  void Link(const WalkEntry& entry) override { Note(entry.path + " link"); }
  void SpecialFile(const WalkEntry& entry) override { Note(entry.path + " special"); }
  void PseudoFile(const WalkEntry& entry) override {
    Note(entry.path + " pseudo " + entry.pseudoFileSystem);
  }
  void Unreadable(const std::string& path) override { Note(path + " unreadable"); }

  std::vector<std::string> lines;
  size_t mostDescriptors = 0;
  std::function<void(const WalkEntry&)> onFile;

 private:
  void Note(std::string line) {
    lines.push_back(std::move(line));
    mostDescriptors = std::max(mostDescriptors, OpenDescriptors());
  }
};

class TreeWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = fs::temp_directory_path() /
           ("kelvorin-tree-walk-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(base);
  }
  void TearDown() override { scanner_test::RemoveTree(base); }

  fs::path base;
};

std::string Chain(size_t level, const std::string& root) {
  std::string path = root;
  for (size_t i = 0; i < level; ++i)
    path += "/d";
  return path;
}

TEST_F(TreeWalkTest, GoesInNameOrderAndNeverFollowsALink) {
  fs::create_directories(base / "b" / "c");
  std::ofstream(base / "b" / "c" / "x") << "1";
  std::ofstream(base / "b" / "y") << "2";
  std::ofstream(base / "a") << "3";
  fs::create_directory_symlink(base / "b", base / "b-link");
  fs::create_symlink("a", base / "a-link");
  ASSERT_EQ(mkfifo((base / "c-fifo").c_str(), 0644), 0);
  Recorder recorder;
  scanner::WalkTree(base, recorder);
  const std::string top = base.string();
  EXPECT_EQ(recorder.lines,
            (std::vector<std::string>{top + "/a file 3", top + "/a-link link",
                                      top + "/b/c/x file 1", top + "/b/y file 2",
                                      top + "/b-link link", top + "/c-fifo special"}));
}

// The kernel's files are no files to read (its own pagemap never ends): each is named as a file
// of its pseudo file system, and none is given as a regular file.
TEST_F(TreeWalkTest, NamesTheFilesOfPseudoFileSystems) {
  struct Case {
    const char* place;
    const char* file;
    const char* fileSystem;
  };
  for (const Case& c : {Case{"/proc/self", "/proc/self/pagemap", "proc"},
                        Case{"/sys/kernel", "/sys/kernel/uevent_seqnum", "sysfs"}}) {
    if (!fs::exists(c.file)) continue;  // no sysfs in this container
    SCOPED_TRACE(c.place);
    Recorder recorder;
    scanner::WalkTree(c.place, recorder);
    EXPECT_NE(std::find(recorder.lines.begin(), recorder.lines.end(),
                        std::string(c.file) + " pseudo " + c.fileSystem),
              recorder.lines.end());
    for (const std::string& line : recorder.lines)
      EXPECT_EQ(line.find(" file "), std::string::npos) << line;
  }
}

// 2,500 folders down with a file on the way back up at every level that is a multiple of 100:
// each is met, in order, while the descriptors open stay far fewer than the folders.
TEST_F(TreeWalkTest, WalksThousandsOfFoldersDeepWithAFewDescriptors) {
  constexpr size_t Depth = 2500;
  scanner_test::MakeChain(base, Depth, "d", [](int folder, size_t level) {
    if (level % 100 == 0) scanner_test::PutAt(folder, "z", std::to_string(level % 7));
  });
  Recorder recorder;
  const size_t before = OpenDescriptors();
  scanner::WalkTree(base, recorder);
  std::vector<std::string> expected;
  for (size_t level = Depth; level > 0; level -= 100)
    expected.push_back(Chain(level, base.string()) + "/z file " + std::to_string(level % 7));
  EXPECT_EQ(recorder.lines, expected);
  // The place, the folders kept, the listing's copy and the file read.
  EXPECT_LE(recorder.mostDescriptors, before + 1 + scanner::KeptFolders() + 2);
  EXPECT_LT(scanner::KeptFolders(), Depth / 10);
  EXPECT_EQ(OpenDescriptors(), before);
}

// A folder moved away while the walk is below it and has closed the folder above it: ".." of the
// moved one is no longer that folder, so the walk finds it again by its names from the place.
// When those names lead to another folder (one made in its stead), it is named, and what is left
// of it is not walked: the walk never takes a stranger for a folder it was in.
TEST_F(TreeWalkTest, FindsAFolderAgainOnlyIfItIsTheSameOne) {
  constexpr size_t Depth = 300;  // past the folders kept open
  ASSERT_LT(scanner::KeptFolders() + 20, Depth);
  constexpr size_t Moved = 11;  // the folder at depth 11 goes to base/moved
  struct Case {
    bool replaced;  // a new folder is made where the one above the moved one was
  };
  for (const Case& c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.replaced);
    scanner_test::RemoveTree(base / "top");
    scanner_test::RemoveTree(base / "moved");
    scanner_test::RemoveTree(base / "old");
    fs::create_directories(base / "top");
    scanner_test::MakeChain(base / "top", Depth, "d", [](int folder, size_t level) {
      if (level == 9 || level == 10 || level == Depth) scanner_test::PutAt(folder, "z", "z");
    });
    const fs::path above = Chain(Moved - 1, (base / "top").string());
    Recorder recorder;
    recorder.onFile = [&](const WalkEntry& entry) {
      if (!entry.path.ends_with(Chain(Depth, "") + "/z")) return;
      fs::rename(above / "d", base / "moved");
      if (c.replaced) {
        fs::rename(above, base / "old");
        fs::create_directory(above);
        std::ofstream(above / "z") << "a stranger's";
      }
    };
    scanner::WalkTree(base / "top", recorder);
    const std::string top = (base / "top").string();
    std::vector<std::string> expected = {Chain(Depth, top) + "/z file z"};
    if (c.replaced) expected.push_back(Chain(Moved - 1, top) + " unreadable");
    if (!c.replaced) expected.push_back(Chain(10, top) + "/z file z");
    expected.push_back(Chain(9, top) + "/z file z");
    EXPECT_EQ(recorder.lines, expected);
  }
}

}  // namespace
