// miravelt-clamav through clamd: a clamd of the test's own with the test's sigtool signatures
// gives the same lines as clamscan, by descriptor over its unix socket and by stream over TCP,
// and /f moves what it found; clamd found through its configuration, or clamscan when it does not
// answer; a named clamd that cannot be used ending the scan; a stream over clamd's limit; clamd
// killed mid-scan. A stand-in clamd gives what the real one will not on cue: replies that are no
// verdict, cut off, its death with a file in hand, and a folder turned into a link while a /f scan
// checks what it held.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scanners/clamav/clamav_fixture.h"
#include "tests/scanners/clamav/fake_clamd.h"
#include "tests/scanners/clamav/test_clamd.h"
#include "tests/scanners/scanner_process.h"

namespace {

namespace fs = std::filesystem;
using Result = scanner_test::ScannerRun;

constexpr char Banner[] = "Miravelt with the ClamAV engine: files are only read";
using clamav_test::Sample;
const std::string Infected = std::string("\tinfected: ") + clamav_test::Virus;
constexpr char WentAway[] = "\tnot checked: clamd went away";

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
  return lines;
}

// The lines but "Checking FOLDER", the engine's, the banner and clamscan's loading line.
std::vector<std::string> Verdicts(const Result& run) {
  std::vector<std::string> lines = LinesOf(run.output);
  std::erase_if(lines, [](const std::string& line) {
    return line.starts_with("Checking /") || line.starts_with("Engine: ") ||
           line.starts_with("Miravelt with the ClamAV engine: ") ||
           line == "Loading the ClamAV signatures...";
  });
  return lines;
}

class ClamdTest : public clamav_test::ClamavTest {
 protected:
  // The scanner with `clamd` as KELVORIN_CLAMD ("" leaves it unset) and no system clamd.conf.
  scanner_test::ScannerProcess Scanner(const std::string& clamd) const {
    scanner_test::ScannerProcess scanner = ClamavTest::Scanner();
    std::erase_if(scanner.variables,
                  [](const auto& variable) { return variable.first == "KELVORIN_CLAMD"; });
    scanner.variables.emplace_back("KELVORIN_CLAMD_CONF", (base / "none.conf").string());
    if (clamd.empty()) {
      scanner.unset.push_back("KELVORIN_CLAMD");
    } else {
      scanner.variables.emplace_back("KELVORIN_CLAMD", clamd);
    }
    return scanner;
  }
  Result Run(const std::string& clamd, const std::vector<std::string>& arguments = {}) const {
    return Scanner(clamd).Run(arguments);
  }
};

// Files enough that several connections take them at once; the lines stay in name order.
TEST_F(ClamdTest, GivesClamscansVerdictsByDescriptorAndByStream) {
  for (int i = 0; i < 40; ++i)
    Put("f" + std::to_string(10 + i) + ".exe", i % 7 == 3 ? Sample : "clean " + std::to_string(i));
  Put("empty.com", "");
  Put("sub/deep/x.com", Sample);
  Put("notes.txt", Sample);
  fs::create_symlink(tree / "f10.exe", tree / "link.exe");
  mkfifo((tree / "pipe.exe").c_str(), 0644);
  scanner_test::TestClamd clamd(base, database);

  Result clamscan = Run("none");
  ASSERT_EQ(clamscan.exitCode, 1) << clamscan.output;
  std::vector<std::string> expected = Verdicts(clamscan);
  EXPECT_EQ(expected.size(), 53u);
  EXPECT_EQ(expected[4], "f13.exe" + Infected);
  EXPECT_EQ(expected.back(), "Files checked: 42, infected: 7");
  struct Case {
    std::string clamd;
    std::string engine;
  };
  for (const Case& c :
       {Case{clamd.socket(), ", at " + clamd.socket()}, Case{clamd.tcp(), ", at " + clamd.tcp()}}) {
    SCOPED_TRACE(c.clamd);
    Result result = Run(c.clamd);
    std::vector<std::string> lines = LinesOf(result.output);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Checking " + tree.string());
    EXPECT_TRUE(lines[1].starts_with("Engine: clamd, ClamAV ")) << lines[1];
    EXPECT_EQ(lines[2], Banner);
    EXPECT_TRUE(lines[1].ends_with(c.engine)) << lines[1];
    EXPECT_EQ(Verdicts(result), expected);
    EXPECT_EQ(result.exitCode, 1);
  }
}

// No file list stands between the walk and clamd: a name with a line break is checked too.
TEST_F(ClamdTest, ChecksWhatNoFileListCarries) {
  Put("line\nbreak.exe", Sample);
  scanner_test::TestClamd clamd(base, database);
  EXPECT_EQ(Verdicts(Run(clamd.socket())),
            clamav_test::WithInfectedAgain(
                {"line?break.exe" + Infected, "Files checked: 1, infected: 1"}));
}

// The file that clamd checked by its descriptor is the one that /f moves.
TEST_F(ClamdTest, CuringMovesWhatClamdFoundToTheQuarantine) {
  Put("a.exe", Sample);
  Put("b.exe", "clean");
  scanner_test::TestClamd clamd(base, database);
  Result result = Run(clamd.socket(), {"/f"});
  const fs::path moved = base / "quarantine" / "a.exe";
  EXPECT_EQ(Verdicts(result),
            clamav_test::WithInfectedAgain(
                {"a.exe" + Infected + ", moved to the quarantine: " + moved.string(), "b.exe\tOk",
                 "Files checked: 2, infected: 1"}));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_FALSE(fs::exists(tree / "a.exe"));
  EXPECT_EQ(clamav_test::Read(moved), Sample);
  // Its record says where it came from and what clamd found, so that it can be put back.
  Result list = ClamavTest::Run({"--list-quarantine"});
  EXPECT_NE(list.output.find("a.exe\tfrom " + (tree / "a.exe").string() + ", moved "),
            std::string::npos)
      << list.output;
  EXPECT_NE(list.output.find(std::string("infected: ") + clamav_test::Virus + "\n"),
            std::string::npos)
      << list.output;
}

TEST_F(ClamdTest, FindsClamdThroughItsConfigurationElseChecksWithClamscan) {
  Put("a.exe", Sample);
  scanner_test::TestClamd clamd(base, database);
  const fs::path answering = base / "answering.conf", silent = base / "silent.conf",
                 other = base / "other.conf";
  std::ofstream(answering) << "# the test's\nLocalSocket " << clamd.socket() << "\n";
  std::ofstream(silent) << "LocalSocket " << (base / "gone.sock").string() << "\n";
  std::ofstream(other) << "TCPSocket 3310\n";
  struct Case {
    std::string clamd;
    fs::path configuration;
    std::string engine;  // the start of the engine's line
    std::string end;     // and its end
  };
  for (const Case& c : {Case{"", answering, "Engine: clamd, ClamAV ", ", at " + clamd.socket()},
                        Case{"", silent, "Engine: clamscan, ClamAV ",
                             " (clamd at " + (base / "gone.sock").string() +
                                 " cannot be used: No such file or directory)"},
                        Case{"", other, "Engine: clamscan, ClamAV ", ""},
                        Case{"", base / "no.conf", "Engine: clamscan, ClamAV ", ""},
                        Case{"none", answering, "Engine: clamscan, ClamAV ", ""}}) {
    SCOPED_TRACE(c.clamd + " " + c.configuration.string());
    scanner_test::ScannerProcess scanner = Scanner(c.clamd);
    scanner.variables.emplace_back("KELVORIN_CLAMD_CONF", c.configuration.string());
    Result result = scanner.Run({});
    std::vector<std::string> lines = LinesOf(result.output);
    ASSERT_GE(lines.size(), 2u) << result.output;
    EXPECT_TRUE(lines[1].starts_with(c.engine)) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(c.end)) << lines[1];
    // clamscan says that it loads; clamd has loaded.
    bool loads = c.engine.starts_with("Engine: clamscan");
    EXPECT_EQ(lines.size() > 3 && lines[3] == "Loading the ClamAV signatures...", loads);
    EXPECT_EQ(Verdicts(result), clamav_test::WithInfectedAgain(
                                    {"a.exe" + Infected, "Files checked: 1, infected: 1"}));
    EXPECT_EQ(result.exitCode, 1);
  }
}

TEST_F(ClamdTest, SaysThatClamdsConfigurationDecidesItsHeuristics) {
  Put("a.exe", "clean");
  scanner_test::TestClamd clamd(base, database);
  std::vector<std::string> lines = LinesOf(Run(clamd.socket(), {"/s"}).output);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(lines[1].ends_with(", at " + clamd.socket() +
                                 "; /s: clamd's own configuration decides its heuristic alerts"))
      << lines[1];
}

TEST_F(ClamdTest, ANamedClamdThatCannotBeUsedEndsTheScan) {
  Put("a.exe", Sample);
  Put("plain", "a file, not a socket");
  const std::string refused = "127.0.0.1:" + std::to_string(scanner_test::FreePort());
  // A socket that takes connections and never answers: a clamd that hangs.
  const std::string silent = (base / "silent.sock").string();
  int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, silent.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  struct Case {
    std::string clamd;
    std::string why;
  };
  for (const Case& c :
       {Case{(base / "none.sock").string(), "No such file or directory"},
        Case{(tree / "plain").string(), "it is no socket"}, Case{refused, "Connection refused"},
        Case{"no-such-host.invalid:3310", "its host does not resolve ("},
        Case{silent, "no answer to PING"}}) {
    SCOPED_TRACE(c.clamd);
    Result result = Run(c.clamd);
    std::vector<std::string> lines = LinesOf(result.output);
    ASSERT_EQ(lines.size(), 3u) << result.output;
    EXPECT_TRUE(
        lines[2].starts_with("clamd at " + c.clamd + " (KELVORIN_CLAMD) cannot be used: " + c.why))
        << lines[2];
    EXPECT_EQ(result.exitCode, 2);
  }
  close(listener);
}

// Over TCP the bytes go, and clamd takes no more than its StreamMaxLength; its descriptor it
// reads whole.
TEST_F(ClamdTest, AFileLargerThanClamdsStreamLimitIsNotChecked) {
  Put("a.exe", Sample);
  Put("big.exe", std::string(2000000, 'b'));
  Put("c.exe", Sample);
  scanner_test::TestClamd clamd(base, database, "StreamMaxLength 1M\n");
  Result stream = Run(clamd.tcp());
  EXPECT_EQ(
      Verdicts(stream),
      clamav_test::WithInfectedAgain(
          {"a.exe" + Infected, "big.exe\tnot checked: larger than clamd takes (2000000 bytes)",
           "c.exe" + Infected, "Files checked: 2, infected: 2, not checked: 1"}));
  EXPECT_EQ(stream.exitCode, 2);
  Result descriptor = Run(clamd.socket());
  EXPECT_EQ(Verdicts(descriptor),
            clamav_test::WithInfectedAgain({"a.exe" + Infected, "big.exe\tOk", "c.exe" + Infected,
                                            "Files checked: 3, infected: 2"}));
  EXPECT_EQ(descriptor.exitCode, 1);
}

TEST_F(ClamdTest, ClamdKilledMidScanLeavesEveryUnansweredFileNotChecked) {
  constexpr int Files = 800;
  std::string bytes(64 * 1024, 'x');
  for (int i = 0; i < Files; ++i)
    Put("f" + std::to_string(1000 + i) + ".exe", bytes + std::to_string(i));
  scanner_test::TestClamd clamd(base, database);
  scanner_test::ScannerProcess scanner = Scanner(clamd.socket());
  bool killed = false;
  scanner.watch = [&](const std::string& output) {
    if (!killed && output.find("\tOk") != std::string::npos) {
      clamd.End(SIGKILL);
      killed = true;
    }
  };
  Result result = scanner.Run({});
  ASSERT_TRUE(killed) << result.output;
  std::vector<std::string> lines = Verdicts(result);
  ASSERT_EQ(lines.size(), size_t(Files) + 1) << result.output;
  size_t ok = std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.ends_with("\tOk"); });
  size_t gone = std::count_if(lines.begin(), lines.end(),
                              [](const std::string& line) { return line.ends_with(WentAway); });
  EXPECT_GT(gone, 0u);
  EXPECT_EQ(ok + gone, size_t(Files));
  for (int i = 0; i < Files; ++i)
    EXPECT_TRUE(lines[size_t(i)].starts_with("f" + std::to_string(1000 + i) + ".exe\t")) << i;
  EXPECT_EQ(lines.back(), "Files checked: " + std::to_string(ok) +
                              ", infected: 0, not checked: " + std::to_string(gone));
  EXPECT_EQ(result.exitCode, 2);
}

// The stand-in's answers, file by file (each file holds its letter), in the letters' order:
// each waits until the one before was sent (a stand-in that goes away must not cut off the reply
// before it), or the stand-in went away.
class Answers {
 public:
  explicit Answers(std::vector<scanner_test::FakeClamd::Answer> byLetter)
      : byLetter_(std::move(byLetter)) {}

  scanner_test::FakeClamd::Answer operator()(unsigned, int fd) {
    char letter = 0;
    EXPECT_EQ(pread(fd, &letter, 1, 0), 1);
    size_t at = size_t(letter - 'a');
    std::unique_lock lock(mutex_);
    EXPECT_TRUE(
        changed_.wait_for(lock, std::chrono::seconds(5), [&] { return sent_ == at || gone_; }));
    scanner_test::FakeClamd::Answer answer = byLetter_.at(at);
    gone_ = gone_ || answer.goAway;
    return answer;
  }
  void Sent() {
    std::lock_guard lock(mutex_);
    ++sent_;
    changed_.notify_all();
  }

 private:
  std::vector<scanner_test::FakeClamd::Answer> byLetter_;
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t sent_ = 0;
  bool gone_ = false;
};

TEST_F(ClamdTest, WhatIsNoVerdictLeavesAFileNotChecked) {
  using Answer = scanner_test::FakeClamd::Answer;
  Put("a.exe", "a");
  Put("b.exe", "b");
  Put("c.exe", "c");
  struct Case {
    const char* what;
    std::vector<Answer> answers;
    std::vector<std::string> expected;
  };
  const Answer ok = {"fd[5]: OK"}, gone = {"", true, true};
  for (const Case& c : {
           Case{
               "a word clamd never says",
               {ok, {"fd[5]: FINE"}, {"fd[5]: Kelvorin.Test FOUND"}},
               {"a.exe\tOk", "b.exe\tnot checked: clamd answered \"?: fd[5]: FINE\"",
                "c.exe\tinfected: Kelvorin.Test", "Files checked: 2, infected: 1, not checked: 1"}},
           Case{
               "a long word, quoted short",
               {ok, {"fd[5]: " + std::string(300, 'x')}, ok},
               {"a.exe\tOk",
                "b.exe\tnot checked: clamd answered \"?: fd[5]: " + std::string(110, 'x') + "...\"",
                "c.exe\tOk", "Files checked: 2, infected: 0, not checked: 1"}},
           Case{"more than any reply of clamd's",
                {ok, {std::string(5000, 'x')}, gone},
                {"a.exe\tOk", std::string("b.exe") + WentAway, std::string("c.exe") + WentAway,
                 "Files checked: 1, infected: 0, not checked: 2"}},
           Case{"a reply cut off",
                {ok, {"fd[5]: O", true, true}, gone},
                {"a.exe\tOk", std::string("b.exe") + WentAway, std::string("c.exe") + WentAway,
                 "Files checked: 1, infected: 0, not checked: 2"}},
           Case{"clamd gone with a file in hand",
                {ok, gone, gone},
                {"a.exe\tOk", std::string("b.exe") + WentAway, std::string("c.exe") + WentAway,
                 "Files checked: 1, infected: 0, not checked: 2"}},
       }) {
    SCOPED_TRACE(c.what);
    Answers answers(c.answers);
    const std::string socket = (base / "fake.sock").string();
    std::vector<std::string> lines;
    int exitCode = 0;
    {
      scanner_test::FakeClamd fake(socket, std::ref(answers), [&] { answers.Sent(); });
      Result result = Run(socket);
      lines = Verdicts(result);
      exitCode = result.exitCode;
    }
    // The request's number is the session's: any digits.
    for (std::string& line : lines) {
      size_t quote = line.find("answered \"");
      if (quote != std::string::npos)
        line.replace(quote + 10, line.find(':', quote) - quote - 10, "?");
    }
    EXPECT_EQ(lines, clamav_test::WithInfectedAgain(c.expected));
    EXPECT_EQ(exitCode, 2);
  }
}

// The walk hands clamd the file it opened in sub/; while clamd checks it, sub/ becomes a link to
// a folder outside with a file of the same name. The move by that name must take nothing.
TEST_F(ClamdTest, AFolderTurnedIntoALinkDuringACureMovesNothingOutside) {
  Put("sub/bad.exe", "a");
  const fs::path outside = base / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "bad.exe") << "a file of someone else's";
  const std::string socket = (base / "fake.sock").string();
  scanner_test::FakeClamd fake(socket, [&](unsigned, int) {
    fs::rename(tree / "sub", base / "sub-aside");
    fs::create_directory_symlink(outside, tree / "sub");
    return scanner_test::FakeClamd::Answer{"fd[5]: Kelvorin.Test FOUND"};
  });
  Result result = Run(socket, {"/f"});
  EXPECT_EQ(Verdicts(result),
            clamav_test::WithInfectedAgain(
                {"sub/bad.exe\tinfected: Kelvorin.Test, not moved: it changed while it was checked",
                 "Files checked: 1, infected: 1"}));
  EXPECT_TRUE(fs::exists(outside / "bad.exe"));
  EXPECT_TRUE(fs::exists(base / "sub-aside" / "bad.exe"));
  EXPECT_FALSE(fs::exists(base / "quarantine" / "bad.exe"));
}

}  // namespace
