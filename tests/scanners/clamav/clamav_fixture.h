// What the tests of miravelt-clamav share: a tree, a signature database that sigtool makes from
// a sample of the test's own (no download), a quarantine, and the adapter run against the real
// clamscan in the tree.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/scanners/deep_tree.h"
#include "tests/scanners/scanner_process.h"

namespace clamav_test {

namespace fs = std::filesystem;
using Result = scanner_test::ScannerRun;
using Lines = std::vector<std::string>;

inline constexpr char ReadOnlyBanner[] = "Miravelt with the ClamAV engine: files are only read";
inline constexpr char Sample[] = "Kelvorin ClamAV adapter test sample, harmless\n";
inline constexpr char Virus[] = "Kelvorin.Test.UNOFFICIAL";  // sigtool names it after its file
inline constexpr char NextDiskette[] = "Check the next diskette (Y/N)? ";
inline constexpr uid_t Nobody = 65534;

inline std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The lines as the scanner writes them: DOS line ends.
inline std::string Text(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

// The lines of a scan as the scanner writes them: "Checking FOLDER" first, and before the summary
// (the last line but those after it that `after` counts) the infected files again.
inline std::string Scanned(const fs::path& place, Lines lines, size_t after = 0) {
  Lines infected = {"Infected files:"};
  for (const std::string& line : lines) {
    if (line.find("\tinfected: ") != std::string::npos) infected.push_back(line);
  }
  if (infected.size() > 1) lines.insert(lines.end() - 1 - after, infected.begin(), infected.end());
  return "Checking " + fs::canonical(place).string() + "\r\n" + Text(lines);
}

// A run on a terminal as a pipe would have given it: the terminal sends each "\n" as "\r\n".
inline Result Piped(Result run) {
  for (size_t at; (at = run.output.find("\r\r\n")) != std::string::npos;)
    run.output.erase(at, 1);
  return run;
}

// A DOS program whose PE header claims 65535 sections: what clamscan calls a broken executable.
inline std::string BrokenExecutable() {
  std::string mz(64, '\0');
  mz[0] = 'M', mz[1] = 'Z', mz[0x3C] = 0x40;
  std::string pe =
      std::string("PE\0\0", 4) + "\x4c\x01\xff\xff" + std::string(12, '\0') + "\xe0\x00\x02\x01";
  return mz + pe + std::string(0xE0, '\0');
}

class ClamavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = fs::temp_directory_path() /
           ("kelvorin-clamav-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    tree = base / "tree";
    database = base / "db";
    quarantine = base / "quarantine";
    fs::create_directories(tree);
    fs::create_directories(database);
    std::ofstream(base / "Kelvorin.Test", std::ios::binary) << Sample;
    ASSERT_EQ(RunTool({KELVORIN_SIGTOOL, "--md5", "Kelvorin.Test"}, database / "test.hdb"), 0);
  }
  void TearDown() override {
    // Folders made unreadable by a test must be opened again to be removed.
    for (const fs::path& closed : closedFolders)
      fs::permissions(closed, fs::perms::owner_all, fs::perm_options::add);
    scanner_test::RemoveTree(base);
  }

  // Runs a tool in `base` with its standard output into `output`; its exit status.
  int RunTool(std::vector<std::string> words, const fs::path& output) {
    std::vector<char*> argv;
    for (std::string& word : words)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0 || chdir(base.c_str()) != 0) _exit(127);
      execv(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path Put(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
    fs::path path = tree / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    chmod(path.c_str(), mode);
    return path;
  }

  scanner_test::ScannerProcess Scanner() const {
    scanner_test::ScannerProcess scanner(KELVORIN_MIRAVELT_CLAMAV, tree);
    scanner.variables = {{"KELVORIN_CLAMSCAN", KELVORIN_CLAMSCAN},
                         {"KELVORIN_CLAMAV_DB", database.string()},
                         {"KELVORIN_QUARANTINE", quarantine.string()}};
    scanner.unset = {"KELVORIN_DRIVE_A", "KELVORIN_DRIVE_B"};
    return scanner;
  }
  Result Run(const Lines& arguments) const { return Scanner().Run(arguments); }
  std::string Scanned(const Lines& lines) const { return clamav_test::Scanned(tree, lines); }
  std::string ReportLine() const {
    return "Report: " + (fs::canonical(tree) / "KELVORIN.RPT").string() + "\r\n";
  }

  // The files in the quarantine, by name, with their bytes; its record apart.
  std::vector<std::pair<std::string, std::string>> Quarantined() const {
    std::vector<std::pair<std::string, std::string>> files;
    if (!fs::exists(quarantine)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(quarantine))
      if (entry.path().filename() != ".kelvorin-records")
        files.emplace_back(entry.path().filename().string(), Read(entry.path()));
    std::sort(files.begin(), files.end());
    return files;
  }

  fs::path base, tree, database, quarantine;
  std::vector<fs::path> closedFolders;
};

}  // namespace clamav_test
