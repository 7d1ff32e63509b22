// miravelt-clamav against a hostile tree and a misbehaving clamscan: a folder of the place
// flipped to a link out of it while /f scans (with the real clamscan and the real clamd, scan
// after scan), a hard link of a file outside, the kernel's pseudo files, a FIFO among the
// signatures, and a clamscan whose child keeps its output open. Nothing outside the place is moved
// or changed, nothing hangs, and no scan that left files out ends clean.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/scanners/clamav/clamav_fixture.h"
#include "tests/scanners/clamav/test_clamd.h"
#include "tests/support/process_end.h"

namespace {

using namespace clamav_test;

constexpr int FlippedScans = 12;
constexpr int FlippedFiles = 20;

size_t FilesIn(const fs::path& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(folder))
    ++count;
  return count;
}

// While /f scans, "sub" of the place and a link to a folder outside, whose files have the same
// names and bytes, trade places again and again: what the engine calls infected may be the
// outside file (clamscan opens it by its path; the walk may open it for clamd), but the move takes
// only the file the walk saw beneath the place.
TEST_F(ClamavTest, AFolderFlippedToALinkOutsideNeverLetsAMoveLeaveThePlace) {
  const fs::path outside = base / "outside";
  fs::create_directories(outside);
  for (int i = 0; i < FlippedFiles; ++i)
    std::ofstream(outside / ("bad" + std::to_string(i) + ".exe")) << Sample;
  fs::create_directory_symlink(outside, base / "swap");
  scanner_test::TestClamd clamd(base, database);
  const std::string sub = (tree / "sub").string(), swap = (base / "swap").string();
  std::atomic<bool> flipping = true;
  std::atomic<int> flips = 0;
  size_t moved = 0;
  int scans = 0;
  for (const std::string& engine : {std::string("none"), clamd.socket()}) {
    SCOPED_TRACE(engine);
    scanner_test::ScannerProcess scanner = Scanner();
    scanner.variables.emplace_back("KELVORIN_CLAMD", engine);
    for (int scan = 0; scan < FlippedScans; ++scan, ++scans) {
      for (int i = 0; i < FlippedFiles; ++i)
        Put("sub/bad" + std::to_string(i) + ".exe", Sample);
      flipping = true;
      std::thread flipper([&] {
        while (flipping) {
          renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE);
          ++flips;
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      });
      Result result = scanner.Run({"/f/b"});
      flipping = false;
      flipper.join();
      if (fs::is_symlink(tree / "sub"))
        renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE);
      ASSERT_EQ(FilesIn(outside), size_t(FlippedFiles)) << "scan " << scan << "\n" << result.output;
      // Each file's line, not the list of infected files again at the end.
      std::string lines = result.output.substr(0, result.output.find("Infected files:"));
      for (size_t at = 0; (at = lines.find("moved to the quarantine: ", at)) != std::string::npos;
           ++at)
        ++moved;
    }
  }
  EXPECT_GT(flips.load(), scans);
  EXPECT_GT(moved, 0u);
  // Whatever went to the quarantine came from the place: the outside is whole.
  EXPECT_EQ(FilesIn(outside), size_t(FlippedFiles));
  EXPECT_EQ(Quarantined().size(), moved);
}

// A name of the place that is a hard link of a program outside it: the quarantine gets a copy
// without execute bits, and the program outside keeps its bytes and its mode 0755.
TEST_F(ClamavTest, AHardLinkOfAFileOutsideLeavesThatFileAsItWas) {
  const fs::path outside = base / "outside-tool";
  std::ofstream(outside) << Sample;
  chmod(outside.c_str(), 0755);
  fs::create_hard_link(outside, tree / "bad.exe");
  Result result = Run({"/f"});
  EXPECT_NE(result.output.find("bad.exe\tinfected: " + std::string(Virus) +
                               ", moved to the quarantine: " + (quarantine / "bad.exe").string()),
            std::string::npos)
      << result.output;
  EXPECT_FALSE(fs::exists(tree / "bad.exe"));
  EXPECT_EQ(Read(outside), Sample);
  EXPECT_EQ(fs::status(outside).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(Read(quarantine / "bad.exe"), Sample);
  EXPECT_EQ(fs::status(quarantine / "bad.exe").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
}

// The kernel's files are named and skipped, never read (the scanner's own pagemap would take
// half a minute): the scan ends at once, not complete.
TEST_F(ClamavTest, NamesAndSkipsTheKernelsPseudoFiles) {
  Result result = Run({"/proc/self", "/g"});
  EXPECT_NE(result.output.find(
                "/proc/self/pagemap\tnot checked: a file of the kernel's proc file system\r\n"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find(", not checked: "), std::string::npos);
  EXPECT_EQ(result.exitCode, 2);
}

// A FIFO among the signatures would hold clamscan, and the scan, for ever: refused first.
TEST_F(ClamavTest, RefusesASignatureFolderThatHoldsAFifo) {
  Put("a.exe", Sample);
  ASSERT_EQ(mkfifo((database / "daily.cvd").c_str(), 0644), 0);
  Result result = Run({});
  EXPECT_EQ(result.output, Scanned({ReadOnlyBanner, "The ClamAV signatures cannot be loaded: " +
                                                        (database / "daily.cvd").string() +
                                                        " is a FIFO, not a file or folder"}));
  EXPECT_EQ(result.exitCode, 2);
}

// clamscan gives its verdicts and ends, but a child of its own keeps the output open: the scan
// ends all the same, with every verdict, and the child is ended with clamscan's group.
TEST_F(ClamavTest, AChildOfClamscanThatKeepsItsOutputCannotHoldTheScan) {
  Put("a.exe", "clean");
  const fs::path fake = base / "fake-clamscan";
  std::ofstream(fake) << FakeClamscanStart << "sleep 30 &\necho $! > "
                      << (base / "child.pid").string() << "\necho './a.exe: OK'\nexit 0\n";
  chmod(fake.c_str(), 0755);
  scanner_test::ScannerProcess scanner = Scanner();
  scanner.variables[0].second = fake.string();
  scanner.timeout = std::chrono::milliseconds(5000);
  Result result = Plain(scanner.Run({}));
  EXPECT_EQ(result.output, Scanned({ReadOnlyBanner, "a.exe\tOk", "Files checked: 1, infected: 0"}));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(test_support::GoneWithin(base / "child.pid", 2000));
}

}  // namespace
