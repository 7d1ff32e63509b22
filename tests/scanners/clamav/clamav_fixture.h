// What the ClamAV adapter's tests start from: a folder of the test's own (short, so that a unix
// socket's path fits in it) with the tree to check and a signature database made by sigtool from
// a sample, and the helpers to fill the tree and read what the adapter wrote.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scanners/deep_tree.h"

namespace clamav_test {

namespace fs = std::filesystem;

inline constexpr char Sample[] = "Kelvorin ClamAV adapter test sample, harmless\n";
inline constexpr char Virus[] = "Kelvorin.Test.UNOFFICIAL";  // sigtool names it after its file

inline std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The lines as the scanner writes them: DOS line ends.
inline std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

// The lines of files and the summary (the last line but those after it that `after` counts) as a
// scan writes them: the infected files again before the summary.
inline std::vector<std::string> WithInfectedAgain(std::vector<std::string> lines,
                                                  size_t after = 0) {
  std::vector<std::string> infected = {"Infected files:"};
  for (const std::string& line : lines)
    if (line.find("\tinfected: ") != std::string::npos) infected.push_back(line);
  if (infected.size() > 1)
    lines.insert(lines.end() - 1 - long(after), infected.begin(), infected.end());
  return lines;
}

class ClamavFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static int made = 0;
    base = "/tmp/kv-clamav-" + std::to_string(getpid()) + "-" + std::to_string(++made);
    tree = base / "tree";
    database = base / "db";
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

  fs::path base, tree, database;
  std::vector<fs::path> closedFolders;
};

}  // namespace clamav_test
