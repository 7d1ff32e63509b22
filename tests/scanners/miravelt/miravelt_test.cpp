// The demonstration scanner run on a temporary tree: a line per file in name order with its
// verdict (its marker, the EICAR test file) after "Checking FOLDER", the infected files again and
// the summary, CR LF line ends, the drive or folder argument (an absolute one too, an unmapped
// drive refused), the switches run together or apart in any case, the serial digits after any
// switch, the /p report, where it went and what it never replaces, /f that changes nothing and
// says so, links never followed, what cannot be read named, a tree deeper than a path can name,
// the file limit, the exit codes, the names shown without controls or invalid UTF-8, and on a
// terminal the offer of the next diskette.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scanners/deep_tree.h"
#include "tests/scanners/scanner_process.h"

namespace {

namespace fs = std::filesystem;

constexpr char Banner[] = "Miravelt demonstration scanner: files are only read, never changed\r\n";
constexpr char Heading[] = "Infected files:\r\n";
constexpr char Marker[] = "KELVORIN-TEST-VIRUS";
constexpr uid_t Nobody = 65534;

using Result = scanner_test::ScannerRun;
using Lines = std::vector<std::string>;

std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class MiraveltTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = fs::temp_directory_path() /
           ("kelvorin-miravelt-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    tree = base / "tree";
    fs::create_directories(tree);
  }
  void TearDown() override { scanner_test::RemoveTree(base); }

  // How a scan of `folder` begins: the folder by its absolute path, then the banner.
  static std::string Head(const fs::path& folder) {
    return "Checking " + fs::canonical(folder).string() + "\r\n" + Banner;
  }
  std::string Head() const { return Head(tree); }
  std::string ReportLine() const {
    return "Report: " + (fs::canonical(tree) / "KELVORIN.RPT").string() + "\r\n";
  }

  void Put(const std::string& name, const std::string& bytes) {
    fs::path path = tree / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Runs miravelt in the tree with `arguments`, its output through a pipe.
  Result Run(const std::vector<std::string>& arguments) { return Scanner().Run(arguments); }

  scanner_test::ScannerProcess Scanner() const { return {KELVORIN_MIRAVELT, tree}; }

  fs::path base;
  fs::path tree;
};

TEST_F(MiraveltTest, ListsEveryFileInNameOrderWithItsVerdictAndASummary) {
  Put("b.com", "MZ clean");
  Put("a.exe", std::string("MZ\0\xFF ", 5) + Marker + " tail");
  Put("sub/deep/c.sys", "");
  Put("sub/d.txt", "KELVORIN-TEST-VIRU");  // the marker cut short
  Put("z.bin", Marker);
  const std::string expected = Head() +
                               "a.exe\tinfected: Test.Kelvorin\r\n"
                               "b.com\tOk\r\n"
                               "sub/d.txt\tOk\r\n"
                               "sub/deep/c.sys\tOk\r\n"
                               "z.bin\tinfected: Test.Kelvorin\r\n" +
                               Heading +
                               "a.exe\tinfected: Test.Kelvorin\r\n"
                               "z.bin\tinfected: Test.Kelvorin\r\n"
                               "Files checked: 5, infected: 2\r\n";
  // No place or "*": the current directory.
  for (std::vector<std::string> arguments : {std::vector<std::string>{}, {"*"}, {"*", "/b"}}) {
    SCOPED_TRACE(arguments.empty() ? "" : arguments[0]);
    Result result = Run(arguments);
    EXPECT_EQ(result.output, expected);
    EXPECT_EQ(result.exitCode, 1);
  }
}

TEST_F(MiraveltTest, FindsTheMarkerAcrossTheEdgeOfARead) {
  for (size_t at : {65536 - 10, 65536 - 19, 65536, 3 * 65536 - 1}) {
    SCOPED_TRACE(at);
    Put("big.dat", std::string(at, 'x') + Marker + std::string(100, 'y'));
    EXPECT_EQ(Run({}).output, Head() + "big.dat\tinfected: Test.Kelvorin\r\n" + Heading +
                                  "big.dat\tinfected: Test.Kelvorin\r\n"
                                  "Files checked: 1, infected: 1\r\n");
  }
}

TEST_F(MiraveltTest, ACleanTreeEndsWithZeroAndAnEmptyOneToo) {
  Result empty = Run({"*"});
  EXPECT_EQ(empty.output, Head() + "Files checked: 0, infected: 0\r\n");
  EXPECT_EQ(empty.exitCode, 0);
  Put("x/y", "fine");
  Result clean = Run({"*"});
  EXPECT_EQ(clean.output, Head() + "x/y\tOk\r\nFiles checked: 1, infected: 0\r\n");
  EXPECT_EQ(clean.exitCode, 0);
}

TEST_F(MiraveltTest, ChecksOnlyTheFolderNamedAndSaysWhenItIsNotThere) {
  Put("top", Marker);
  Put("sub/in", "ok");
  Result sub = Run({"sub"});
  EXPECT_EQ(sub.output, Head(tree / "sub") + "sub/in\tOk\r\nFiles checked: 1, infected: 0\r\n");
  EXPECT_EQ(sub.exitCode, 0);
  for (const char* place : {"nope", "top"}) {
    SCOPED_TRACE(place);
    Result missing = Run({place, "/f"});
    EXPECT_EQ(missing.output, std::string(Banner) + "Folder not found: " + place + "\r\n");
    EXPECT_EQ(missing.exitCode, 2);
  }
}

TEST_F(MiraveltTest, WritesTheSameLinesAsItsReportInTheCurrentDirectory) {
  Put("sub/bad", Marker);
  const std::string line =
      "sub/bad\tinfected: Test.Kelvorin, not cured (demonstration scanner: nothing is changed)\r\n";
  // The shell's own lines among them: the serial digits glued to the last switch, whichever it
  // is, even the report's name when no switch was ticked.
  for (Lines arguments : {Lines{"*", "/pKELVORIN.RPT/f/z12345"},
                          {"*", "/PKELVORIN.RPT", "/F", "/Z12345"},
                          {"*", "/pKELVORIN.RPT/f/b12345"},
                          {"*", "/pKELVORIN.RPT/f/g12345"},
                          {"sub", "/s/pKELVORIN.RPT/g/x/q/e/m/l/b/f"}}) {
    SCOPED_TRACE(arguments[1]);
    fs::remove(tree / "KELVORIN.RPT");
    Result result = Run(arguments);
    const std::string lines = Head(arguments[0] == "*" ? tree : tree / arguments[0]) + line +
                              Heading + line + "Files checked: 1, infected: 1\r\n";
    EXPECT_EQ(result.output, lines + ReportLine());
    EXPECT_EQ(Read(tree / "KELVORIN.RPT"), lines);
    EXPECT_EQ(result.exitCode, 1);
  }
}

TEST_F(MiraveltTest, CuringChangesNoFile) {
  const std::string bytes = std::string("MZ") + Marker + std::string(70000, '\0') + Marker;
  Put("infected.exe", bytes);
  fs::file_time_type before = fs::last_write_time(tree / "infected.exe");
  Result result = Run({"*", "/f"});
  const std::string line =
      "infected.exe\tinfected: Test.Kelvorin, not cured (demonstration scanner: nothing is "
      "changed)\r\n";
  EXPECT_EQ(result.output, Head() + line + Heading + line + "Files checked: 1, infected: 1\r\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(Read(tree / "infected.exe"), bytes);
  EXPECT_EQ(fs::last_write_time(tree / "infected.exe"), before);
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(tree), {}),
            std::vector<fs::path>{tree / "infected.exe"});
}

TEST_F(MiraveltTest, NamesUnknownSwitchesOnOneLineAndGoesOn) {
  Put("a", "ok");
  Result result = Run({"*", "/k/fx/y5", "/", "/PKELVORIN.RPT/zx/g1x", "extra"});
  EXPECT_EQ(result.output, Head() +
                               "Unknown switches ignored: /k /fx /y5 / /zx /g1x extra\r\n"
                               "a\tOk\r\n"
                               "Files checked: 1, infected: 0\r\n" +
                               ReportLine());
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(fs::exists(tree / "KELVORIN.RPT"));
}

TEST_F(MiraveltTest, NeverFollowsLinksAndSkipsSpecialFiles) {
  fs::create_directories(base / "outside");
  std::ofstream(base / "outside" / "virus") << Marker;
  Put("real", "ok");
  fs::create_directory_symlink(base / "outside", tree / "dir-link");
  fs::create_symlink(base / "outside" / "virus", tree / "file-link");
  fs::create_symlink(tree / "real", tree / "inner-link");
  ASSERT_EQ(mkfifo((tree / "fifo").c_str(), 0644), 0);
  Result result = Run({"*"});
  EXPECT_EQ(result.output, Head() +
                               "dir-link\tlink, not followed\r\n"
                               "fifo\tnot a file, skipped\r\n"
                               "file-link\tlink, not followed\r\n"
                               "inner-link\tlink, not followed\r\n"
                               "real\tOk\r\n"
                               "Files checked: 1, infected: 0\r\n");
  EXPECT_EQ(result.exitCode, 0);
}

std::string Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  std::string text;
  for (const std::string& name : names)
    text += name + " ";
  return text;
}

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const fs::path& path) {
  struct stat status = {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return {status.st_dev, status.st_ino, status.st_mode};
}

// The report replaces nothing but a previous report: whatever else has its name stays as it
// was, the same file, one line says why, and the scan's outcome is unchanged. A FIFO of that
// name hung the scanner, a hard link had the linked file overwritten, a device was written to.
TEST_F(MiraveltTest, WritesTheReportOverNothingButAPreviousOne) {
  fs::create_directories(base / "outside");
  const fs::path victim = base / "outside" / "victim";
  const fs::path report = tree / "KELVORIN.RPT";
  struct Case {
    std::string what;
    bool rootOnly;
    std::function<void()> make;
    std::string line;  // the scan's line of the entry itself
    std::string why;
  };
  const std::vector<Case> cases = {
      {"a symbolic link", false, [&] { fs::create_symlink(victim, report); },
       "KELVORIN.RPT\tlink, not followed\r\n", "it is a symbolic link, not a file of its own"},
      {"a hard link", false, [&] { fs::create_hard_link(victim, report); }, "KELVORIN.RPT\tOk\r\n",
       "it is a file with 2 hard links, not one of its own"},
      {"a FIFO", false, [&] { ASSERT_EQ(mkfifo(report.c_str(), 0644), 0); },
       "KELVORIN.RPT\tnot a file, skipped\r\n", "it is a FIFO, not a regular file"},
      {"a folder", false, [&] { fs::create_directory(report); }, "",
       "it is a folder, not a regular file"},
      {"a file of the user's", false, [&] { std::ofstream(report) << "precious"; },
       "KELVORIN.RPT\tOk\r\n",
       "it holds something else than a report (a report starts with \"Checking \" or "
       "\"Miravelt \")"},
      {"a list of the user's that starts as a report's line", false,
       [&] { std::ofstream(report) << "Checking the tyres\r\nMonday\r\n"; }, "KELVORIN.RPT\tOk\r\n",
       "it holds something else than a report (a report starts with \"Checking \" or "
       "\"Miravelt \")"},
      // Only root makes a device node or a file of another user: as anyone else these rows
      // are left out, and said to be.
      {"a device", true,
       [&] { ASSERT_EQ(mknod(report.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0); },
       "KELVORIN.RPT\tnot a file, skipped\r\n", "it is a device, not a regular file"},
      {"another user's report", true,
       [&] {
         std::ofstream(report) << Banner;
         ASSERT_EQ(chown(report.c_str(), Nobody, Nobody), 0);
       },
       "KELVORIN.RPT\tOk\r\n", "it belongs to another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.rootOnly && geteuid() != 0) {
      std::printf("[ NOTE     ] report over %s: not tried, only root can make one\n",
                  c.what.c_str());
      continue;
    }
    std::ofstream(victim) << "precious";
    c.make();
    const FileIdentity before = IdentityOf(report);
    const std::string bytesBefore = fs::is_regular_file(report) ? Read(report) : "";
    Result result = Run({"*", "/pKELVORIN.RPT"});
    const bool checked = c.line.ends_with("\tOk\r\n");
    EXPECT_EQ(result.output, Head() + c.line + "Files checked: " + (checked ? "1" : "0") +
                                 ", infected: 0\r\n" +
                                 "Cannot write the report KELVORIN.RPT: " + c.why + "\r\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(IdentityOf(report), before);
    if (fs::is_regular_file(report)) {
      EXPECT_EQ(Read(report), bytesBefore);
    }
    EXPECT_EQ(Read(victim), "precious");
    EXPECT_EQ(Names(tree), "KELVORIN.RPT ");  // no temporary file left behind
    fs::remove_all(report);
    fs::remove(victim);
  }
}

// A new name and a previous report (empty, or starting with the banner or the "Checking" line)
// are written: a new file renamed over the name, so that the old one is never written into, with
// the old one's permissions. The report in the place is not listed: it was, once as a file of
// the scan, and in the report of the next one.
TEST_F(MiraveltTest, ReplacesAPreviousReportWithANewFile) {
  Put("a", "ok");
  const fs::path report = tree / "KELVORIN.RPT";
  struct Case {
    std::string what;
    std::string before;  // the bytes of the previous report; "-" for none
    mode_t mode;
  };
  for (const Case& c : {Case{"none", "-", 0}, Case{"an empty file", "", 0640},
                        Case{"an older report", std::string(Banner) + "a\tOk\r\n", 0600},
                        Case{"an earlier report", Head() + "a\tOk\r\n", 0600}}) {
    SCOPED_TRACE(c.what);
    fs::remove(report);
    std::optional<FileIdentity> old;
    if (c.before != "-") {
      std::ofstream(report, std::ios::binary) << c.before;
      ASSERT_EQ(chmod(report.c_str(), c.mode), 0);
      old = IdentityOf(report);
    }
    Result result = Run({"/pKELVORIN.RPT"});
    const std::string lines = Head() + "a\tOk\r\nFiles checked: 1, infected: 0\r\n";
    EXPECT_EQ(result.output, lines + ReportLine());
    EXPECT_EQ(Read(report), lines);
    EXPECT_EQ(Names(tree), "KELVORIN.RPT a ");
    if (old) {
      FileIdentity now = IdentityOf(report);
      EXPECT_NE(now.inode, old->inode);
      EXPECT_EQ(now.mode & 07777, c.mode);
    }
  }
}

// A host folder named by its absolute path is the place: "/precious" was read as /p with the
// report "recious", "/proc" as the report "roc", and the current folder was checked instead.
TEST_F(MiraveltTest, AnAbsoluteFolderIsThePlaceNotARunOfSwitches) {
  Put("here", Marker);
  for (const char* name : {"precious", "proc"}) {
    const fs::path folder = base / name;
    ASSERT_TRUE(folder.is_absolute());
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "sub" / "bad") << Marker;
    const std::string line = (folder / "sub" / "bad").string() + "\tinfected: Test.Kelvorin";
    struct Case {
      Lines arguments;
      std::string cure;
      std::string files;
    };
    for (const Case& c :
         {Case{{folder.string()}, "", "here "}, Case{{folder.string() + "/", "/b"}, "", "here "},
          Case{{folder.string(), "/pKELVORIN.RPT/f"},
               ", not cured (demonstration scanner: nothing is changed)",
               "KELVORIN.RPT here "}}) {
      SCOPED_TRACE(c.arguments[0] + " " + std::to_string(c.arguments.size()));
      fs::remove(tree / "KELVORIN.RPT");
      Result result = Run(c.arguments);
      const std::string verdict = line + c.cure + "\r\n";
      EXPECT_EQ(result.output, Head(folder) + verdict + Heading + verdict +
                                   "Files checked: 1, infected: 1\r\n" +
                                   (c.files.starts_with("KELVORIN.RPT") ? ReportLine() : ""));
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_EQ(Names(tree), c.files);
    }
  }
}

// Entries it cannot look at or read are named, the scan goes on, but it is not complete: it ends
// with 2, never a clean 0. Run as nobody when the tests run as root, since root reads everything.
TEST_F(MiraveltTest, NamesWhatItCannotRead) {
  Put("closed/inner", Marker);
  Put("locked", Marker);
  Put("unsearchable/inner", Marker);  // listed, but nothing in it can be looked at
  Put("z", "ok");
  ASSERT_EQ(chmod((tree / "locked").c_str(), 0), 0);
  ASSERT_EQ(chmod((tree / "closed").c_str(), 0), 0);
  ASSERT_EQ(chmod((tree / "unsearchable").c_str(), 0644), 0);
  scanner_test::ScannerProcess scanner = Scanner();
  Lines arguments = {"/b"};
  if (geteuid() == 0) {
    arguments.insert(arguments.begin(),
                     {"--reuid=65534", "--regid=65534", "--clear-groups", scanner.program});
    scanner.program = "/usr/bin/setpriv";
  }
  Result result = scanner.Run(arguments);
  EXPECT_EQ(result.output, Head() +
                               "closed\tcannot be read\r\n"
                               "locked\tcannot be read\r\n"
                               "unsearchable/inner\tcannot be read\r\n"
                               "z\tOk\r\n"
                               "Files checked: 1, infected: 0, not checked: 3\r\n");
  EXPECT_EQ(result.exitCode, 2);
}

// The kernel's files are named and skipped, never read: its own pagemap, read whole, took half a
// minute, twice.
TEST_F(MiraveltTest, NamesAndSkipsTheKernelsPseudoFiles) {
  Result result = Run({"/proc/self", "/b"});
  EXPECT_NE(result.output.find(
                "/proc/self/pagemap\tnot checked: a file of the kernel's proc file system\r\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("\tOk\r\n"), std::string::npos) << result.output;
  EXPECT_EQ(result.exitCode, 2);
}

// The walk goes as deep as the tree does: a file 2,500 folders down, its path some 5,000 bytes
// (past PATH_MAX), was skipped without a word. Also with only 24 descriptors, far fewer than the
// folders: the walk keeps a few and finds the others again on its way up. A long name is shown
// by its first 60 and last 177 characters.
TEST_F(MiraveltTest, ChecksFilesDeeperThanAPathCanName) {
  constexpr size_t Depth = 2500;
  const std::set<size_t> withFile = {1, 2, 129, 1000, 2499};
  scanner_test::MakeChain(tree, Depth, "d", [&](int folder, size_t level) {
    if (level == Depth) scanner_test::PutAt(folder, "bad", Marker);
    if (withFile.count(level) != 0) scanner_test::PutAt(folder, "z", "clean");
  });
  auto shown = [](size_t level, const std::string& file) {
    std::string path;
    for (size_t i = 0; i < level; ++i)
      path += "d/";
    path += file;
    return path.size() <= 240 ? path : path.substr(0, 60) + "..." + path.substr(path.size() - 177);
  };
  const std::string infected = shown(Depth, "bad") + "\tinfected: Test.Kelvorin\r\n";
  std::string expected = Head() + infected;
  for (auto level = withFile.rbegin(); level != withFile.rend(); ++level)
    expected += shown(*level, "z") + "\tOk\r\n";
  expected += Heading + infected + "Files checked: 6, infected: 1\r\n";
  ASSERT_EQ(shown(2, "z"), "d/d/z");
  ASSERT_EQ(shown(Depth, "bad").size(), 240u);
  for (rlim_t limit : {rlim_t(0), rlim_t(24)}) {
    SCOPED_TRACE(limit);
    scanner_test::ScannerProcess scanner = Scanner();
    scanner.openFileLimit = limit;
    Result result = scanner.Run({"/pKELVORIN.RPT"});
    EXPECT_EQ(result.output, expected + ReportLine());
    EXPECT_EQ(Read(tree / "KELVORIN.RPT"), expected);
    EXPECT_EQ(result.exitCode, 1);
    fs::remove(tree / "KELVORIN.RPT");
  }
}

// On its own on a terminal or through a pipe, a name is shown with every control, DEL, C1 control
// (the 8-bit CSI 9Bh among them, bare or as UTF-8), bidirectional control and invalid UTF-8 byte
// as "?", and valid UTF-8 as it is: 9Bh and invalid bytes reached the terminal raw.
TEST_F(MiraveltTest, ShowsControlCharactersAndInvalidUtf8InNamesAsQuestionMarks) {
  struct Case {
    std::string name;
    std::string shown;
  };
  for (const Case& c : {
           Case{"evil\r\nfake\tOk", "evil??fake?Ok"},
           Case{"csi\x9B"
                "2J",
                "csi?2J"},
           Case{"csi\xC2\x9B"
                "2J",
                "csi?2J"},
           Case{"del\x7F", "del?"},
           Case{"bad\xFF\xFE"
                "bytes",
                "bad??bytes"},
           Case{"cut\xE2\x82", "cut??"},
           Case{"overlong\xC0\xAF", "overlong??"},
           Case{"surrogate\xED\xA0\x80", "surrogate???"},
           Case{"turned\xE2\x80\xAE"
                "exe.txt",
                "turned?exe.txt"},
           Case{"caf\xC3\xA9-\xD0\x96-\xE2\x82\xAC-\xF0\x9F\x98\x80",
                "caf\xC3\xA9-\xD0\x96-\xE2\x82\xAC-\xF0\x9F\x98\x80"},
       }) {
    SCOPED_TRACE(c.shown);
    Put(c.name, "x");
    const std::string expected = Head() + c.shown + "\tOk\r\nFiles checked: 1, infected: 0\r\n";
    EXPECT_EQ(Run({}).output, expected);
    Result onTerminal = Scanner().RunOnTerminal({"/b"}, {});
    // The terminal sends each "\n" as "\r\n".
    for (size_t at; (at = onTerminal.output.find("\r\r\n")) != std::string::npos;)
      onTerminal.output.erase(at, 1);
    EXPECT_EQ(onTerminal.output, expected);
    fs::remove(tree / c.name);
  }
}

TEST_F(MiraveltTest, StopsAtTheFileLimit) {
  for (int i = 0; i < 10001; ++i)
    std::ofstream(tree / ("f" + std::to_string(100000 + i)));
  Result result = Run({});
  EXPECT_TRUE(result.output.ends_with(
      "f109999\tOk\r\n"
      "Stopped: the demonstration scanner checks at most 10000 files, the rest were not read\r\n"
      "Files checked: 10000, infected: 0\r\n"))
      << result.output.substr(result.output.size() - 200);
  // Files left unread: the scan is not complete, clean as the rest was, and infected too.
  EXPECT_EQ(result.exitCode, 2);
  std::ofstream(tree / "f100000") << Marker;
  Result infected = Run({});
  EXPECT_TRUE(infected.output.ends_with(std::string(Heading) +
                                        "f100000\tinfected: Test.Kelvorin\r\n"
                                        "Files checked: 10000, infected: 1\r\n"))
      << infected.output.substr(infected.output.size() - 200);
  EXPECT_EQ(infected.exitCode, 2);
}

// The EICAR test file as its definition has it; built from two halves, so that this source is
// not itself taken for one.
const std::string Eicar =
    std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$") + "EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";

TEST_F(MiraveltTest, FindsTheEicarTestFileAsItsDefinitionHasIt) {
  ASSERT_EQ(Eicar.size(), 68u);
  Put("a.com", Eicar);
  Put("b.com", Eicar + " \t\r\n\x1A" + std::string(55, ' '));  // 128 bytes: still the file
  Put("c.com", Eicar + std::string(61, ' '));                  // 129 bytes: too long
  Put("d.com", "\r\n" + Eicar);                                // not at the start
  Put("e.com", Eicar + "x");                                   // more than white space
  Put("f.com", Eicar.substr(0, 67));
  Result result = Run({"*"});
  const std::string infected =
      "a.com\tinfected: EICAR-Test-File\r\n"
      "b.com\tinfected: EICAR-Test-File\r\n";
  EXPECT_EQ(result.output, Head() + infected +
                               "c.com\tOk\r\nd.com\tOk\r\ne.com\tOk\r\nf.com\tOk\r\n" + Heading +
                               infected + "Files checked: 6, infected: 2\r\n");
  EXPECT_EQ(result.exitCode, 1);
}

// A drive that no variable maps is refused, as the ClamAV adapter does: it was the current
// folder, so that a scan of B: quietly checked another place.
TEST_F(MiraveltTest, ADriveIsTheFolderItsVariableNamesAndAnUnmappedOneIsAnError) {
  Put("here", "ok");
  Put("floppy/disk.exe", Marker);
  scanner_test::ScannerProcess scanner = Scanner();
  scanner.variables = {{"KELVORIN_DRIVE_A", (tree / "floppy").string()}};
  const std::string line = (tree / "floppy/disk.exe").string() + "\tinfected: Test.Kelvorin\r\n";
  EXPECT_EQ(scanner.Run({"a:"}).output,
            Head(tree / "floppy") + line + Heading + line + "Files checked: 1, infected: 1\r\n");
  for (const char* drive : {"B:", "c:"}) {
    SCOPED_TRACE(drive);
    const char letter = char(std::toupper(drive[0]));
    Result unmapped = scanner.Run({drive, "/pKELVORIN.RPT"});
    EXPECT_EQ(unmapped.output, std::string(Banner) + "Drive " + letter +
                                   ": is not mapped: set KELVORIN_DRIVE_" + letter +
                                   " to a folder\r\n" + ReportLine());
    EXPECT_EQ(unmapped.exitCode, 2);
  }
}

TEST_F(MiraveltTest, HelpAndVersionAreAnsweredNotTakenForAPlace) {
  for (const char* word : {"--help", "-h"}) {
    SCOPED_TRACE(word);
    Result result = Run({word});
    EXPECT_TRUE(result.output.starts_with("usage: miravelt [C: | * | FOLDER] [/pREPORT]"))
        << result.output;
    EXPECT_NE(result.output.find("Exit status"), std::string::npos);
    EXPECT_EQ(result.exitCode, 0);
  }
  Result version = Run({"--version"});
  EXPECT_EQ(version.output, "miravelt 3.5 beta\n");
  EXPECT_EQ(version.exitCode, 0);
}

// On a terminal the scan ends with the offer of the next diskette: Y checks the place again,
// any other key ends; /b ends at once.
TEST_F(MiraveltTest, OnATerminalOffersTheNextDisketteUnlessToldNotTo) {
  constexpr char Question[] = "Check the next diskette (Y/N)? ";
  Put("bad.exe", Marker);
  scanner_test::ScannerProcess scanner = Scanner();
  Result twice = scanner.RunOnTerminal({"*"}, {{Question, "y"}, {Question, "x"}});
  size_t first = twice.output.find("Files checked: 1, infected: 1");
  ASSERT_NE(first, std::string::npos) << twice.output;
  EXPECT_NE(twice.output.find("Files checked: 1, infected: 1", first + 1), std::string::npos);
  EXPECT_NE(twice.output.find(std::string(Question) + "Y"), std::string::npos);
  EXPECT_TRUE(twice.output.ends_with(std::string(Question) + "N\r\r\n")) << twice.output;
  EXPECT_EQ(twice.exitCode, 1);

  Result once = scanner.RunOnTerminal({"*", "/b"}, {});
  EXPECT_EQ(once.output.find(Question), std::string::npos) << once.output;
  EXPECT_EQ(once.exitCode, 1);
}

// A folder that is not there is said, and on a terminal the offer still comes, so that the user
// can read it.
TEST_F(MiraveltTest, SaysAMissingFolderAndStillAsks) {
  Result result = Scanner().RunOnTerminal({"nowhere"}, {{"Check the next diskette (Y/N)? ", "n"}});
  EXPECT_NE(result.output.find("Folder not found: nowhere"), std::string::npos) << result.output;
  EXPECT_EQ(result.exitCode, 2);
}

}  // namespace
