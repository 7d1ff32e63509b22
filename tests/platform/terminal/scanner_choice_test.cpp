// The scanner chosen: KELVORIN_SCANNER as a path or a name on PATH, and only it when set, with
// what is wrong when it cannot run; else the first executable miravelt along PATH; else none.
#include "platform/terminal/scanner_choice.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Builds a throwaway folder tree for each test and asks ChooseScanner about it, passing the
// variable's value and the PATH as strings, so the tests set nothing in the real environment.
// SetUp lays out the folders, File and Dir give the paths that the tests join with colons, and
// TearDown removes the lot. An answer is judged by its path and by its problem, which stays empty
// when the variable is unset.
class ScannerChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests run side by side out of one another's folder.
    root = std::filesystem::temp_directory_path() /
           ("kelvorin-choice-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root / "a");
    std::filesystem::create_directories(root / "b");
    std::filesystem::create_directories(root / "c" / "miravelt");  // a folder, not a program
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  std::string File(const std::string& name, bool executable) {
    std::filesystem::path path = root / name;
    std::ofstream(path) << "x";
    // chmod sets the mode whatever the umask is; 0644 leaves no execute bit at all, so even root
    // cannot run it.
    chmod(path.c_str(), executable ? 0755 : 0644);
    return path;
  }
  std::string Dir(const char* name) { return root / name; }

  std::filesystem::path root;
};

TEST_F(ScannerChoiceTest, TakesTheVariableAsAPathOrANameOnPath) {
  std::string own = File("own-scanner", true);
  File("b/miravelt", true);
  std::string clamav = File("b/miravelt-clamav", true);
  std::string path = Dir("a") + ":" + Dir("b");
  EXPECT_EQ(terminal::ChooseScanner(own.c_str(), path.c_str()).path, own);
  EXPECT_EQ(terminal::ChooseScanner("miravelt-clamav", path.c_str()).path, clamav);
  EXPECT_EQ(terminal::ChooseScanner("miravelt-clamav", path.c_str()).problem, "");
}

// Set, it is the only choice: what it names and why that cannot run, never another scanner.
TEST_F(ScannerChoiceTest, SaysWhatTheVariableNamesAndWhyItCannotRun) {
  // Would be found if the variable were unset, so a fallback to it would show as a path.
  File("b/miravelt", true);
  std::string plain = File("plain", false);
  std::string path = Dir("b");
  struct {
    std::string value;
    std::string why;
  } const cases[] = {
      {plain, "not executable"},
      {Dir("a"), "a folder, not a program"},
      {Dir("missing"), "No such file or directory"},
      {"/dev/null", "not a regular file"},
      {"clamscna", "no such program on PATH"},
      {"plain", "no such program on PATH"},  // a name is looked for on PATH only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    terminal::ScannerChoice choice = terminal::ChooseScanner(c.value.c_str(), path.c_str());
    EXPECT_EQ(choice.path, std::nullopt);
    EXPECT_EQ(choice.problem, "KELVORIN_SCANNER names " + c.value + ": " + c.why);
  }
}

TEST_F(ScannerChoiceTest, UnsetTakesTheFirstExecutableMiraveltAlongThePath) {
  File("a/miravelt", false);
  std::string first = File("b/miravelt", true);
  // Three entries to pass by before b: a missing folder, a folder called miravelt, a file without
  // execute permission.
  std::string path = Dir("missing") + ":" + Dir("c") + ":" + Dir("a") + ":" + Dir("b");
  EXPECT_EQ(terminal::ChooseScanner(nullptr, path.c_str()).path, first);
  // The added colon makes an empty last entry, the current folder, but b comes before it.
  EXPECT_EQ(terminal::ChooseScanner("", (path + ":").c_str()).path, first);  // empty: unset
}

TEST_F(ScannerChoiceTest, UnsetFindsNoneWhenNothingFits) {
  File("a/miravelt", false);
  std::string path = Dir("a") + ":" + Dir("c");
  for (const char* value : {path.c_str(), "", static_cast<const char*>(nullptr)}) {
    terminal::ScannerChoice choice = terminal::ChooseScanner(nullptr, value);
    EXPECT_EQ(choice.path, std::nullopt);
    EXPECT_EQ(choice.problem, "");
  }
}

TEST_F(ScannerChoiceTest, AnEmptyPathEntryIsTheCurrentFolder) {
  File("b/miravelt", true);
  std::filesystem::path before = std::filesystem::current_path();
  // The current folder belongs to the whole process, so it is put back below; EXPECT_EQ goes on
  // after a failure, so that line is still reached.
  std::filesystem::current_path(Dir("b"));
  EXPECT_EQ(terminal::ChooseScanner(nullptr, (Dir("a") + "::").c_str()).path, "./miravelt");
  std::filesystem::current_path(before);
}

}  // namespace
