// miravelt-clamav against the real clamscan, with a signature database that each test makes by
// sigtool from a sample of its own: "Checking FOLDER", a line per program file with clamscan's
// verdict, in name order, the infected files again and the summary, the report's path; /g, /s; /f
// and /x moving infected files to the quarantine and nothing else, /q asking first; links, special
// files and what cannot be read reported, never followed or fatal; an absolute folder as the place;
// the report over nothing but a previous one; paths longer than clamscan reads left unchecked and
// said; names shown without controls or invalid UTF-8; the drive letters; clamscan or its
// signatures missing, or clamscan dying; on a terminal the offer of the next diskette.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scanners/clamav/clamav_fixture.h"
#include "tests/scanners/deep_tree.h"
#include "tests/scanners/scanner_process.h"

namespace {

using namespace clamav_test;

TEST_F(ClamavTest, ListsEachProgramWithClamscansVerdictAndChangesNothing) {
  Put("a.exe", "MZ clean");
  Put("empty.com", "");
  Put("sub/deep/c.SYS", "a driver");
  Put("sub/we: ird.exe", Sample);
  const Lines expected = {ReadOnlyBanner,
                          "a.exe\tOk",
                          "empty.com\tOk",
                          "sub/deep/c.SYS\tOk",
                          std::string("sub/we: ird.exe\tinfected: ") + Virus,
                          "Files checked: 4, infected: 1"};
  for (Lines arguments : {Lines{}, Lines{"*"}, Lines{"*", "/pKELVORIN.RPT/e/m/l/z123"},
                          Lines{"/PKELVORIN.RPT", "/b"}}) {
    SCOPED_TRACE(arguments.empty() ? "" : arguments.back());
    fs::remove(tree / "KELVORIN.RPT");
    Result result = Run(arguments);
    const bool reported = arguments.size() > 1;
    EXPECT_EQ(result.output, Scanned(expected) + (reported ? ReportLine() : ""));
    EXPECT_EQ(result.exitCode, 1);
    if (reported) {
      EXPECT_EQ(Plain(Read(tree / "KELVORIN.RPT")), Scanned(expected));
    }
  }
  EXPECT_EQ(Read(tree / "sub/we: ird.exe"), Sample);
  EXPECT_FALSE(fs::exists(quarantine));
}

TEST_F(ClamavTest, ACleanTreeEndsWithZeroAndAnEmptyOneToo) {
  Result empty = Run({});
  EXPECT_EQ(empty.output, Scanned({ReadOnlyBanner, "Files checked: 0, infected: 0"}));
  EXPECT_EQ(empty.exitCode, 0);
  Put("x/y.com", "fine");
  Result clean = Run({});
  EXPECT_EQ(clean.output,
            Scanned({ReadOnlyBanner, "x/y.com\tOk", "Files checked: 1, infected: 0"}));
  EXPECT_EQ(clean.exitCode, 0);
}

// Without /g only programs: a .COM, .EXE or .SYS name in any case, or an execute bit.
TEST_F(ClamavTest, ChecksProgramFilesOnlyUnlessToldToCheckAll) {
  Put("DRIVER.Sys", "clean");
  Put("notes.txt", Sample);
  Put("readme", "clean");
  Put("tool", Sample, 0755);
  const std::string infected = std::string("\tinfected: ") + Virus;
  struct Case {
    Lines arguments;
    Lines expected;
  };
  for (const Case& c :
       {Case{{}, {"DRIVER.Sys\tOk", "tool" + infected, "Files checked: 2, infected: 1"}},
        Case{{"/g"},
             {"DRIVER.Sys\tOk", "notes.txt" + infected, "readme\tOk", "tool" + infected,
              "Files checked: 4, infected: 2"}}}) {
    SCOPED_TRACE(c.arguments.size());
    Lines expected = c.expected;
    expected.insert(expected.begin(), ReadOnlyBanner);
    Result result = Run(c.arguments);
    EXPECT_EQ(result.output, Scanned(expected));
    EXPECT_EQ(result.exitCode, 1);
  }
}

TEST_F(ClamavTest, TheSlowSearchFindsBrokenExecutables) {
  Put("broken.exe", BrokenExecutable());
  EXPECT_EQ(Run({}).output,
            Scanned({ReadOnlyBanner, "broken.exe\tOk", "Files checked: 1, infected: 0"}));
  Result slow = Run({"/s"});
  EXPECT_EQ(slow.output,
            Scanned({ReadOnlyBanner, "broken.exe\tinfected: Heuristics.Broken.Executable",
                     "Files checked: 1, infected: 1"}));
  EXPECT_EQ(slow.exitCode, 1);
}

// /f and /x move what is infected into the quarantine, and only that: never over a file already
// there, without its execute bits, on the same file system or across to another.
TEST_F(ClamavTest, CuringMovesInfectedFilesToTheQuarantine) {
  const fs::path elsewhere = "/dev/shm/kelvorin-clamav-" + std::to_string(getpid());
  struct Case {
    Lines arguments;
    fs::path quarantine;
    std::string virus;
  };
  for (const Case& c : {Case{{"/f"}, base / "quarantine", Virus},
                        Case{{"/S/X/pKELVORIN.RPT"}, base / "quarantine", Virus},
                        Case{{"/f"}, elsewhere / "q", Virus}}) {
    SCOPED_TRACE(c.arguments[0] + " " + c.quarantine.string());
    fs::remove_all(tree);
    fs::remove_all(base / "quarantine");
    quarantine = c.quarantine;
    fs::create_directories(quarantine);
    chmod(quarantine.c_str(), 0700);
    std::ofstream(quarantine / "bad.exe") << "there before";
    Put("a/bad.exe", Sample, 0755);
    Put("b/bad.exe", Sample);
    Put("clean.exe", "clean", 0755);
    Result result = Run(c.arguments);
    const std::string moved = std::string("\tinfected: ") + Virus + ", moved to the quarantine: ";
    const bool reported = c.arguments[0].find("KELVORIN.RPT") != std::string::npos;
    const std::string lines =
        Scanned({std::string("Miravelt with the ClamAV engine: infected files are moved to the "
                             "quarantine ") +
                     quarantine.string(),
                 "a/bad.exe" + moved + (quarantine / "bad.exe.1").string(),
                 "b/bad.exe" + moved + (quarantine / "bad.exe.2").string(), "clean.exe\tOk",
                 "Files checked: 3, infected: 2"});
    EXPECT_EQ(result.output, lines + (reported ? ReportLine() : ""));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(fs::exists(tree / "a/bad.exe"));
    EXPECT_FALSE(fs::exists(tree / "b/bad.exe"));
    EXPECT_EQ(Read(tree / "clean.exe"), "clean");
    EXPECT_EQ(Quarantined(),
              (std::vector<std::pair<std::string, std::string>>{
                  {"bad.exe", "there before"}, {"bad.exe.1", Sample}, {"bad.exe.2", Sample}}));
    EXPECT_EQ(fs::status(quarantine / "bad.exe.1").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    if (reported) {
      EXPECT_EQ(Plain(Read(tree / "KELVORIN.RPT")), lines);
    }
  }
  fs::remove_all(elsewhere);
}

TEST_F(ClamavTest, MakesTheQuarantinePrivate) {
  Put("bad.com", Sample);
  quarantine = base / "new" / "quarantine";
  Result result = Run({"/x"});
  EXPECT_EQ(Quarantined(), (std::vector<std::pair<std::string, std::string>>{{"bad.com", Sample}}));
  EXPECT_EQ(fs::status(quarantine).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(result.exitCode, 1);
}

// /q asks before each move, once the verdict is on the screen; no is kept, and with no terminal
// the answer is no. The file's line, with what was done, follows the answer; the report holds that
// line alone, as it would without /q.
TEST_F(ClamavTest, AskingFirstMovesOnlyWhatTheUserAllows) {
  const std::string question = "Move bad.exe to the quarantine (Y/N)? ";
  struct Case {
    bool terminal;
    std::string key;
    std::string end;
    bool moved;
  };
  for (const Case& c :
       {Case{true, "n", ", left in place", false}, Case{false, "", ", left in place", false},
        Case{true, "Y", ", moved to the quarantine: ", true}}) {
    SCOPED_TRACE(c.key);
    fs::remove_all(quarantine);
    fs::remove(tree / "KELVORIN.RPT");
    Put("bad.exe", Sample);
    const Lines arguments = {"/f/q/b/pKELVORIN.RPT"};
    Result result = c.terminal
                        ? Plain(Piped(Scanner().RunOnTerminal(arguments, {{question, c.key}})))
                        : Run(arguments);
    const std::string verdict = std::string("bad.exe\tinfected: ") + Virus;
    const std::string line = verdict + c.end + (c.moved ? (quarantine / "bad.exe").string() : "");
    EXPECT_EQ(Plain(Read(tree / "KELVORIN.RPT")),
              Scanned({"Miravelt with the ClamAV engine: infected files are moved to the "
                       "quarantine " +
                           quarantine.string(),
                       line, "Files checked: 1, infected: 1"}));
    size_t verdictAt = result.output.find(verdict + "\r\n");
    size_t questionAt = result.output.find(question);
    size_t lineAt = result.output.find(line + "\r\n");
    EXPECT_NE(lineAt, std::string::npos) << result.output;
    EXPECT_EQ(questionAt != std::string::npos, c.terminal) << result.output;
    if (c.terminal) {
      EXPECT_TRUE(verdictAt < questionAt && questionAt < lineAt) << result.output;
    }
    EXPECT_EQ(fs::exists(tree / "bad.exe"), !c.moved);
    EXPECT_EQ(fs::exists(quarantine / "bad.exe"), c.moved);
    EXPECT_EQ(result.exitCode, 1);
  }
}

// Links are never followed, a loop among them included; special files are skipped; a file or
// folder that cannot be read, or a file whose name no file list can carry, is said and the scan
// goes on, but it is not complete: it ends with 2, not with a clean 0. Run as nobody when the tests
// run as root, since root reads everything.
TEST_F(ClamavTest, ReportsWhatItCannotFollowOrReadAndGoesOn) {
  Put("real.exe", "MZ clean");
  Put("locked.exe", "MZ secret", 0);
  Put("closed/inner.exe", Sample);
  Put("two\nlines.exe", Sample);
  fs::create_symlink("loop2", tree / "loop1");
  fs::create_symlink("loop1", tree / "loop2");
  fs::create_directory_symlink("..", tree / "up");
  fs::create_symlink(base / "Kelvorin.Test", tree / "out.exe");
  ASSERT_EQ(mkfifo((tree / "pipe.exe").c_str(), 0644), 0);
  ASSERT_EQ(chmod((tree / "closed").c_str(), 0), 0);
  closedFolders.push_back(tree / "closed");
  scanner_test::ScannerProcess scanner = Scanner();
  Lines arguments = {"/g"};
  if (geteuid() == 0) {
    arguments.insert(arguments.begin(),
                     {"--reuid=65534", "--regid=65534", "--clear-groups", scanner.program});
    scanner.program = "/usr/bin/setpriv";
    ASSERT_EQ(chown(base.c_str(), Nobody, Nobody), 0);  // nothing else of it changes owner
  }
  Result result = Plain(scanner.Run(arguments));
  EXPECT_EQ(result.output,
            Scanned({ReadOnlyBanner, "closed\tcannot be read", "locked.exe\tcannot be read",
                     "loop1\tlink, not followed", "loop2\tlink, not followed",
                     "out.exe\tlink, not followed", "pipe.exe\tnot a file, skipped", "real.exe\tOk",
                     "two?lines.exe\tcannot be checked: its name holds a line break",
                     "up\tlink, not followed", "Files checked: 1, infected: 0, not checked: 3"}));
  EXPECT_EQ(result.exitCode, 2);
}

// A host folder named by its absolute path is the place, not the switch /p with the report
// "roc" and the current folder checked instead.
TEST_F(ClamavTest, AnAbsoluteFolderIsThePlaceNotARunOfSwitches) {
  Put("here.exe", Sample);
  const fs::path folder = base / "proc";
  fs::create_directories(folder);
  std::ofstream(folder / "bad.exe") << Sample;
  Result result = Run({folder.string(), "/pKELVORIN.RPT"});
  const std::string lines =
      ::Scanned(folder, {ReadOnlyBanner, (folder / "bad.exe").string() + "\tinfected: " + Virus,
                         "Files checked: 1, infected: 1"});
  EXPECT_EQ(result.output, lines + ReportLine());
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(Plain(Read(tree / "KELVORIN.RPT")), lines);
  EXPECT_FALSE(fs::exists(tree / "roc"));
}

// The report replaces nothing but a previous one, as the demonstration scanner's: a link, a FIFO
// or a file with other hard links of that name stays as it was, one line says why, and the
// scan's outcome is unchanged.
TEST_F(ClamavTest, WritesTheReportOverNothingButAPreviousOne) {
  Put("bad.exe", Sample);
  const fs::path victim = base / "victim";
  const fs::path report = tree / "KELVORIN.RPT";
  struct Case {
    std::string what;
    std::function<void()> make;
    Lines lines;  // the scan's line of the entry itself, if any
    std::string why;
  };
  for (const Case& c : {
           Case{"a symbolic link",
                [&] { fs::create_symlink(victim, report); },
                {"KELVORIN.RPT\tlink, not followed"},
                "it is a symbolic link, not a file of its own"},
           Case{"a hard link",
                [&] { fs::create_hard_link(victim, report); },
                {},
                "it is a file with 2 hard links, not one of its own"},
           Case{"a FIFO",
                [&] { ASSERT_EQ(mkfifo(report.c_str(), 0644), 0); },
                {"KELVORIN.RPT\tnot a file, skipped"},
                "it is a FIFO, not a regular file"},
       }) {
    SCOPED_TRACE(c.what);
    std::ofstream(victim) << "precious";
    c.make();
    Result result = Run({"/pKELVORIN.RPT"});
    Lines expected = {ReadOnlyBanner};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.insert(expected.end(),
                    {std::string("bad.exe\tinfected: ") + Virus, "Files checked: 1, infected: 1",
                     "Cannot write the report KELVORIN.RPT: " + c.why});
    EXPECT_EQ(result.output, ::Scanned(tree, expected, 1));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(Read(victim), "precious");
    EXPECT_EQ(fs::symlink_status(report).type(), c.what == "a FIFO" ? fs::file_type::fifo
                                                 : c.what == "a hard link"
                                                     ? fs::file_type::regular
                                                     : fs::file_type::symlink);
    fs::remove(report);
    fs::remove(victim);
  }
}

// A name as the shown text of a path: the path without "./", cut in its middle past 240
// characters to its first 60 and last 177.
std::string ShownPath(std::string path) {
  if (path.starts_with("./")) path.erase(0, 2);
  return path.size() <= 240 ? path : path.substr(0, 60) + "..." + path.substr(path.size() - 177);
}

// clamscan reads a file list's line into 1024 bytes: a longer path was cut, and its rest taken
// for the name of another file. A path of 1,022 bytes is checked; one of 1,023, and one 2,500
// folders down, are said not to be, and the scan is not complete.
TEST_F(ClamavTest, SaysWhichPathsAreLongerThanClamscanReads) {
  std::string folder = ".";
  for (char letter : {'a', 'b', 'c', 'd'})
    folder += "/" + std::string(200, letter);
  const std::string longest = folder + "/" + std::string(212, 'x') + ".exe";
  const std::string tooLong = folder + "/" + std::string(213, 'y') + ".exe";
  ASSERT_EQ(longest.size(), 1022u);
  Put(longest, Sample);
  Put(tooLong, Sample);
  Put("z.exe", "clean");
  constexpr size_t Depth = 2500;
  scanner_test::MakeChain(tree, Depth, "deep", [](int at, size_t level) {
    if (level == Depth) scanner_test::PutAt(at, "bad.exe", Sample);
  });
  std::string deepest = ".";
  for (size_t i = 0; i < Depth; ++i)
    deepest += "/deep";
  deepest += "/bad.exe";
  auto notChecked = [](const std::string& path) {
    return ShownPath(path) + "\tnot checked: its path is longer than clamscan reads (" +
           std::to_string(path.size()) + " bytes, at most 1022)";
  };
  Result result = Run({});
  EXPECT_EQ(result.output, Scanned({ReadOnlyBanner, ShownPath(longest) + "\tinfected: " + Virus,
                                    notChecked(tooLong), notChecked(deepest), "z.exe\tOk",
                                    "Files checked: 2, infected: 1, not checked: 2"}));
  EXPECT_EQ(result.exitCode, 2);
}

// Names reach clamscan as their bytes and are shown with C0 and C1 controls (the 8-bit CSI 9Bh
// among them) and invalid UTF-8 as "?".
TEST_F(ClamavTest, ShowsControlsAndInvalidUtf8InNamesAsQuestionMarks) {
  Put("a\x9B"
      "2J.exe",
      Sample);
  Put("b\xC2\x9B"
      "2J.exe",
      "clean");
  Put("c\xFF\xFE.exe", "clean");
  Put("d\xD0\x96.exe", "clean");
  Result result = Run({});
  EXPECT_EQ(result.output,
            Scanned({ReadOnlyBanner, std::string("a?2J.exe\tinfected: ") + Virus, "b?2J.exe\tOk",
                     "c??.exe\tOk", "d\xD0\x96.exe\tOk", "Files checked: 4, infected: 1"}));
  EXPECT_EQ(result.exitCode, 1);
}

TEST_F(ClamavTest, ADriveIsTheFolderItsVariableNamesAndAnUnmappedOneIsAnError) {
  Put("here.exe", "clean");
  Put("floppy/disk.exe", Sample);
  scanner_test::ScannerProcess scanner = Scanner();
  scanner.unset = {"KELVORIN_DRIVE_A"};
  scanner.variables.push_back({"KELVORIN_DRIVE_B", (tree / "floppy").string()});
  Result mapped = Plain(scanner.Run({"b:"}));
  EXPECT_EQ(mapped.output,
            ::Scanned(tree / "floppy",
                      {ReadOnlyBanner, (tree / "floppy/disk.exe").string() + "\tinfected: " + Virus,
                       "Files checked: 1, infected: 1"}));
  EXPECT_EQ(mapped.exitCode, 1);
  // Unmapped: one line, and on a terminal the end question still comes, so that it is read.
  const std::string unmapped =
      Text({ReadOnlyBanner, "Drive A: is not mapped: set KELVORIN_DRIVE_A to a folder"});
  Result piped = Plain(scanner.Run({"A:"}));
  EXPECT_EQ(piped.output, unmapped);
  EXPECT_EQ(piped.exitCode, 2);
  Result asked = Plain(Piped(scanner.RunOnTerminal({"a:"}, {{NextDiskette, "n"}})));
  EXPECT_TRUE(asked.output.starts_with(unmapped + NextDiskette)) << asked.output;
  EXPECT_EQ(asked.exitCode, 2);
}

// -h and --version were taken for a folder that was not there.
TEST_F(ClamavTest, HelpAndVersionAreAnsweredNotTakenForAPlace) {
  for (const char* word : {"-h", "--help"}) {
    Result help = Run({word});
    EXPECT_TRUE(help.output.starts_with("usage: miravelt-clamav [C: | * | FOLDER]")) << word;
    EXPECT_EQ(help.exitCode, 0);
  }
  Result version = Run({"--version"});
  EXPECT_EQ(version.output, "miravelt-clamav 3.5 beta\n");
  EXPECT_EQ(version.exitCode, 0);
}

TEST_F(ClamavTest, SaysWhatToInstallWhenClamscanIsMissing) {
  Put("a.exe", Sample);
  fs::create_directories(base / "bin");
  const fs::path none = base / "none" / "clamscan";
  struct Case {
    bool named;
    std::string line;
  };
  for (const Case& c :
       {Case{true, "clamscan not found at " + none.string() +
                       " (KELVORIN_CLAMSCAN): install ClamAV (apt install clamav) or set "
                       "KELVORIN_CLAMSCAN to its path"},
        Case{false,
             "clamscan not found: install ClamAV (apt install clamav) or set "
             "KELVORIN_CLAMSCAN"}}) {
    SCOPED_TRACE(c.named);
    scanner_test::ScannerProcess scanner = Scanner();
    scanner.variables.erase(scanner.variables.begin());
    if (c.named)
      scanner.variables.push_back({"KELVORIN_CLAMSCAN", none.string()});
    else
      scanner.unset.push_back("KELVORIN_CLAMSCAN");
    scanner.variables.push_back({"PATH", (base / "bin").string()});
    Result result = Plain(scanner.Run({"/pKELVORIN.RPT"}));
    EXPECT_EQ(result.output, Scanned({ReadOnlyBanner, c.line}) + ReportLine());
    EXPECT_EQ(Plain(Read(tree / "KELVORIN.RPT")), Scanned({ReadOnlyBanner, c.line}));
    EXPECT_EQ(result.exitCode, 2);
    Result asked = Plain(scanner.RunOnTerminal({}, {{NextDiskette, "n"}}));
    EXPECT_NE(asked.output.find(c.line), std::string::npos) << asked.output;
    EXPECT_EQ(asked.exitCode, 2);
  }
}

TEST_F(ClamavTest, SaysWhereSignaturesComeFromWhenThereAreNone) {
  Put("a.exe", Sample);
  fs::create_directories(base / "empty");
  std::ofstream(base / "empty" / "README") << "no signatures here";
  for (const fs::path& folder : {base / "empty", base / "nowhere"}) {
    SCOPED_TRACE(folder);
    scanner_test::ScannerProcess scanner = Scanner();
    scanner.variables.push_back({"KELVORIN_CLAMAV_DB", folder.string()});
    Result result = Plain(scanner.Run({}));
    EXPECT_EQ(
        result.output,
        Scanned({ReadOnlyBanner, "No ClamAV signatures in " + folder.string() +
                                     ": run freshclam to fetch them, or set KELVORIN_CLAMAV_DB "
                                     "to a folder that holds them"}));
    EXPECT_EQ(result.exitCode, 2);
    Result asked = Plain(scanner.RunOnTerminal({"/f"}, {{NextDiskette, "n"}}));
    EXPECT_NE(asked.output.find("No ClamAV signatures in "), std::string::npos) << asked.output;
    EXPECT_EQ(asked.exitCode, 2);
  }
  EXPECT_EQ(Read(tree / "a.exe"), Sample);
}

// A clamscan that dies is said, and so is each file it had not reached, and each file it never
// named; its own lines pass through, with control characters shown as "?".
TEST_F(ClamavTest, SaysWhenClamscanDiesOrLeavesAFileOut) {
  Put("a.exe", "clean");
  Put("b.exe", "clean");
  struct Case {
    std::string script;
    Lines expected;
  };
  for (const Case& c :
       {Case{"kill -KILL $$\n",
             {"a.exe\tnot checked: clamscan ended", "b.exe\tnot checked: clamscan ended",
              "clamscan ended by signal 9 (Killed); files not checked: 2",
              "Files checked: 0, infected: 0, not checked: 2"}},
        Case{"echo './a.exe: OK'; kill -TERM $$\n",
             {"a.exe\tOk", "b.exe\tnot checked: clamscan ended",
              "clamscan ended by signal 15 (Terminated); files not checked: 1",
              "Files checked: 1, infected: 0, not checked: 1"}},
        Case{"printf 'LibClamAV Warning: \\033[31mred\\n./a.exe: OK\\n'; exit 0\n",
             {"LibClamAV Warning: ?[31mred", "a.exe\tOk",
              "b.exe\tnot checked: clamscan said nothing of it",
              "Files checked: 1, infected: 0, not checked: 1"}},
        Case{"echo 'LibClamAV Error: Malformed database'; exit 2\n",
             {"LibClamAV Error: Malformed database",
              "clamscan checked none of the 2 files (exit status 2)",
              "Files checked: 0, infected: 0, not checked: 2"}}}) {
    SCOPED_TRACE(c.script);
    const fs::path fake = base / "fake-clamscan";
    std::ofstream(fake) << FakeClamscanStart << c.script;
    chmod(fake.c_str(), 0755);
    scanner_test::ScannerProcess scanner = Scanner();
    scanner.variables[0].second = fake.string();
    Lines expected = c.expected;
    expected.insert(expected.begin(), ReadOnlyBanner);
    Result result = Plain(scanner.Run({}));
    EXPECT_EQ(result.output, Scanned(expected));
    EXPECT_EQ(result.exitCode, 2);
  }
}

// On a terminal the scan ends with the offer of the next diskette: Y checks the place again,
// any other key ends; /b ends at once.
TEST_F(ClamavTest, OnATerminalOffersTheNextDisketteUnlessToldNotTo) {
  Put("bad.exe", Sample);
  const std::string summary = "Files checked: 1, infected: 1\r\n";
  Result twice =
      Plain(Piped(Scanner().RunOnTerminal({}, {{NextDiskette, "y"}, {NextDiskette, "n"}})));
  size_t first = twice.output.find(summary);
  ASSERT_NE(first, std::string::npos) << twice.output;
  EXPECT_NE(twice.output.find(summary, first + 1), std::string::npos) << twice.output;
  EXPECT_NE(twice.output.find(std::string(NextDiskette) + "Y"), std::string::npos);
  EXPECT_TRUE(twice.output.ends_with(std::string(NextDiskette) + "N\r\n")) << twice.output;
  EXPECT_EQ(twice.exitCode, 1);

  Result once = Plain(Piped(Scanner().RunOnTerminal({"/b"}, {})));
  EXPECT_NE(once.output.find(summary), std::string::npos) << once.output;
  EXPECT_EQ(once.output.find(NextDiskette), std::string::npos) << once.output;
  EXPECT_EQ(once.exitCode, 1);
}

}  // namespace
