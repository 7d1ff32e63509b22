// The demonstration scanner run on a temporary tree: a line per file in name order with its
// verdict, the summary, CR LF line ends, the drive or folder argument, the switches run together
// or apart in any case, the /p report, /f that changes nothing, links never followed, the file
// limit, and the exit codes.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The environment handed on to the spawned program; POSIX leaves its declaration to the program
// that uses it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr char Banner[] = "Miravelt demonstration scanner: files are only read, never changed\r\n";
constexpr char Marker[] = "KELVORIN-TEST-VIRUS";

// What one run printed and how it ended; exitCode is -1 unless the program exited by itself.
struct Result {
  std::string output;
  int exitCode = -1;
};

// Binary mode keeps the CR LF ends as they were written. A file that can't be opened reads as an
// empty string.
std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Gives each test a temporary folder of its own. The scanner runs in `tree`, while `base` has room
// beside it for files that a scan must not reach.
class MiraveltTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    base = fs::temp_directory_path() /
           ("kelvorin-miravelt-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    tree = base / "tree";
    fs::create_directories(tree);
  }
  void TearDown() override { fs::remove_all(base); }

  // The name may contain folders, which are made first. The stream is a temporary, so the file is
  // closed before the function returns and a run can read it whole.
  void Put(const std::string& name, const std::string& bytes) {
    fs::path path = tree / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Runs miravelt in the tree with `arguments`, its output through a pipe.
  Result Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), KELVORIN_MIRAVELT);
    std::vector<char*> argv;
    // The pointers are taken only after the program's path is inserted, because inserting moves
    // the strings. They stay valid through the spawn, as `arguments` isn't changed again.
    for (std::string& argument : arguments)
      argv.push_back(argument.data());
    argv.push_back(nullptr);
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The directory changes in the child alone, so the test process keeps its own.
    posix_spawn_file_actions_addchdir_np(&actions, tree.c_str());
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or the read below would never see the end of the
    // output.
    close(out[1]);
    Result result;
    char buffer[4096];
    // The output is drained before waiting for the child. Waiting first could block both sides
    // once the pipe is full: the file limit test prints about 120,000 bytes.
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
      result.output.append(buffer, size_t(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

  fs::path base;
  fs::path tree;
};

TEST_F(MiraveltTest, ListsEveryFileInNameOrderWithItsVerdictAndASummary) {
  Put("b.com", "MZ clean");
  // The explicit length 5 keeps the zero byte in the string, which would otherwise end there. The
  // marker stands in the middle, behind binary bytes.
  Put("a.exe", std::string("MZ\0\xFF ", 5) + Marker + " tail");
  Put("sub/deep/c.sys", "");
  Put("sub/d.txt", "KELVORIN-TEST-VIRU");  // the marker cut short
  Put("z.bin", Marker);
  // Names are ordered as whole paths, so sub/d.txt comes before sub/deep/c.sys: the dot sorts
  // ahead of the e.
  const std::string expected = std::string(Banner) +
                               "a.exe\tinfected: Test.Kelvorin\r\n"
                               "b.com\tOk\r\n"
                               "sub/d.txt\tOk\r\n"
                               "sub/deep/c.sys\tOk\r\n"
                               "z.bin\tinfected: Test.Kelvorin\r\n"
                               "Files checked: 5, infected: 2\r\n";
  // No place, a drive or "*": the current directory.
  for (std::vector<std::string> arguments :
       {std::vector<std::string>{}, {"C:"}, {"a:"}, {"*"}, {"*", "/b"}}) {
    SCOPED_TRACE(arguments.empty() ? "" : arguments[0]);
    Result result = Run(arguments);
    EXPECT_EQ(result.output, expected);
    // The exit code is 1 when something infected was found; the tests below expect 0 for a clean
    // tree and 2 for a missing folder.
    EXPECT_EQ(result.exitCode, 1);
  }
}

TEST_F(MiraveltTest, FindsTheMarkerAcrossTheEdgeOfARead) {
  // The offsets lie around multiples of 65536. The marker has 19 characters, so they split it 10
  // and 9, end it right at the edge, start it there, and leave a single character before the third
  // edge.
  for (size_t at : {65536 - 10, 65536 - 19, 65536, 3 * 65536 - 1}) {
    SCOPED_TRACE(at);
    Put("big.dat", std::string(at, 'x') + Marker + std::string(100, 'y'));
    EXPECT_EQ(Run({}).output, std::string(Banner) +
                                  "big.dat\tinfected: Test.Kelvorin\r\n"
                                  "Files checked: 1, infected: 1\r\n");
  }
}

TEST_F(MiraveltTest, ACleanTreeEndsWithZeroAndAnEmptyOneToo) {
  Result empty = Run({"C:"});
  EXPECT_EQ(empty.output, std::string(Banner) + "Files checked: 0, infected: 0\r\n");
  EXPECT_EQ(empty.exitCode, 0);
  Put("x/y", "fine");
  Result clean = Run({"C:"});
  EXPECT_EQ(clean.output, std::string(Banner) + "x/y\tOk\r\nFiles checked: 1, infected: 0\r\n");
  EXPECT_EQ(clean.exitCode, 0);
}

TEST_F(MiraveltTest, ChecksOnlyTheFolderNamedAndSaysWhenItIsNotThere) {
  Put("top", Marker);
  Put("sub/in", "ok");
  Result sub = Run({"sub"});
  EXPECT_EQ(sub.output, std::string(Banner) + "sub/in\tOk\r\nFiles checked: 1, infected: 0\r\n");
  EXPECT_EQ(sub.exitCode, 0);
  // "top" exists but is a file, so it is reported just like a name that isn't there. No summary
  // line follows.
  for (const char* place : {"nope", "top"}) {
    SCOPED_TRACE(place);
    Result missing = Run({place, "/f"});
    EXPECT_EQ(missing.output, std::string(Banner) + "Folder not found: " + place + "\r\n");
    EXPECT_EQ(missing.exitCode, 2);
  }
}

TEST_F(MiraveltTest, WritesTheSameLinesAsItsReportInTheCurrentDirectory) {
  Put("sub/bad", Marker);
  for (std::vector<std::string> arguments :
       {std::vector<std::string>{"C:", "/pKELVORIN.RPT/f/z12345"},
        {"C:", "/PKELVORIN.RPT", "/F", "/Z12345"},
        {"sub", "/s/pKELVORIN.RPT/g/x/q/e/m/l/b/f"}}) {
    SCOPED_TRACE(arguments[1]);
    // The report of the round before is removed, so the comparison below can only read one written
    // by this run.
    fs::remove(tree / "KELVORIN.RPT");
    Result result = Run(arguments);
    // With /f the verdict reads "cured" instead of "infected", but the file still counts as
    // infected and the exit code stays 1.
    EXPECT_EQ(result.output, std::string(Banner) +
                                 "sub/bad\tcured: Test.Kelvorin\r\n"
                                 "Files checked: 1, infected: 1\r\n");
    EXPECT_EQ(Read(tree / "KELVORIN.RPT"), result.output);
    EXPECT_EQ(result.exitCode, 1);
  }
}

TEST_F(MiraveltTest, CuringChangesNoFile) {
  // The zeros put the second marker beyond the first 65536 bytes. Two markers in a file still
  // count as one infected file.
  const std::string bytes = std::string("MZ") + Marker + std::string(70000, '\0') + Marker;
  Put("infected.exe", bytes);
  // The time is compared as well as the bytes, since writing the same bytes back would leave the
  // content equal.
  fs::file_time_type before = fs::last_write_time(tree / "infected.exe");
  Result result = Run({"C:", "/f"});
  EXPECT_EQ(result.output, std::string(Banner) +
                               "infected.exe\tcured: Test.Kelvorin\r\n"
                               "Files checked: 1, infected: 1\r\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(Read(tree / "infected.exe"), bytes);
  EXPECT_EQ(fs::last_write_time(tree / "infected.exe"), before);
  // The folder must hold the one file and nothing else, so a copy or a temporary file left behind
  // would fail here.
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(tree), {}),
            std::vector<fs::path>{tree / "infected.exe"});
}

TEST_F(MiraveltTest, NamesUnknownSwitchesOnOneLineAndGoesOn) {
  Put("a", "ok");
  // A known letter with an unexpected tail, such as /f2 or /zx, is named whole, and so are a lone
  // slash and a second place. The report switch still works although /zx is joined to it.
  Result result = Run({"C:", "/k/f2/y5", "/", "/PKELVORIN.RPT/zx", "extra"});
  EXPECT_EQ(result.output, std::string(Banner) +
                               "Unknown switches ignored: /k /f2 /y5 / /zx extra\r\n"
                               "a\tOk\r\n"
                               "Files checked: 1, infected: 0\r\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(fs::exists(tree / "KELVORIN.RPT"));
}

TEST_F(MiraveltTest, NeverFollowsLinksAndSkipsSpecialFiles) {
  fs::create_directories(base / "outside");
  std::ofstream(base / "outside" / "virus") << Marker;
  Put("real", "ok");
  fs::create_directory_symlink(base / "outside", tree / "dir-link");
  fs::create_symlink(base / "outside" / "virus", tree / "file-link");
  // This link points inside the tree; if it were followed, the file would be listed twice.
  fs::create_symlink(tree / "real", tree / "inner-link");
  // Opening a FIFO for reading normally blocks until a writer comes, so a scanner that tried to
  // read this one would hang.
  ASSERT_EQ(mkfifo((tree / "fifo").c_str(), 0644), 0);
  Result result = Run({"C:"});
  EXPECT_EQ(result.output, std::string(Banner) + "real\tOk\r\nFiles checked: 1, infected: 0\r\n");
  EXPECT_EQ(result.exitCode, 0);
}

TEST_F(MiraveltTest, WritesNoReportThroughALink) {
  fs::create_directories(base / "outside");
  std::ofstream(base / "outside" / "victim") << "precious";
  // The report's name is already taken by a link to a file outside the tree. Writing through it
  // would replace "precious"; the link isn't counted as a file either.
  fs::create_symlink(base / "outside" / "victim", tree / "KELVORIN.RPT");
  Result result = Run({"C:", "/pKELVORIN.RPT"});
  EXPECT_EQ(result.output, std::string(Banner) +
                               "Files checked: 0, infected: 0\r\n"
                               "Cannot write the report KELVORIN.RPT\r\n");
  EXPECT_EQ(Read(base / "outside" / "victim"), "precious");
}

TEST_F(MiraveltTest, ShowsControlCharactersInNamesAsQuestionMarks) {
  // Printed as it is, this name would break into a second line that looks like a verdict. Each of
  // its three control characters becomes one question mark.
  Put("evil\r\nfake\tOk", "x");
  EXPECT_EQ(Run({}).output,
            std::string(Banner) + "evil??fake?Ok\tOk\r\nFiles checked: 1, infected: 0\r\n");
}

TEST_F(MiraveltTest, StopsAtTheFileLimit) {
  // Counting from 100000 gives all names six digits, so name order is number order. The 10,000th
  // file is f109999, and f110000 is the one left out.
  for (int i = 0; i < 10001; ++i)
    std::ofstream(tree / ("f" + std::to_string(100000 + i)));
  Result result = Run({});
  EXPECT_TRUE(result.output.ends_with(
      "f109999\tOk\r\nStopped after 10000 files\r\nFiles checked: 10000, infected: 0\r\n"))
      << result.output.substr(result.output.size() - 200);
  EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
