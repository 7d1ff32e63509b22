#include "tests/programs/kelvorin/xterm_window.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/programs/kelvorin/tmux_pane.h"

namespace tty_test {

namespace {

// The font's cell, with no border around the text area: pixels map to cells exactly.
constexpr int CellWidth = 6;
constexpr int CellHeight = 13;
constexpr int WindowRows = 25;
constexpr const char* ScreenFile = "screen";

void DiscardOutput() {
  int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  close(null);
}

// Xvfb on display `number`, which it writes to `-displayfd` once it takes connections; -1 and no
// display when it cannot have that one.
pid_t StartServerOn(int number, std::string& display) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    DiscardOutput();
    std::string name = ":" + std::to_string(number);
    std::string fd = std::to_string(ready[1]);
    execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
           "-nolisten", "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  char answer[16] = {};
  ssize_t got = pid > 0 ? read(ready[0], answer, sizeof answer - 1) : 0;
  close(ready[0]);
  if (got > 0) {
    display = ":" + std::to_string(std::atoi(answer));
    return pid;
  }
  if (pid > 0) waitpid(pid, nullptr, 0);
  return -1;
}

// A display number of the test process's own: servers left to choose one themselves
// (-displayfd alone) were seen to collide when several tests started at once. One taken by
// another server is passed over.
pid_t StartServer(std::string& display) {
  constexpr int FirstNumber = 100;
  constexpr int Numbers = 900;
  for (int attempt = 0; attempt < 10; ++attempt) {
    int number = FirstNumber + (int(getpid()) + attempt * 97) % Numbers;
    pid_t pid = StartServerOn(number, display);
    if (pid > 0) return pid;
  }
  return -1;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

}  // namespace

XtermWindow::XtermWindow(const std::string& command) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kelvorin-xterm-XXXXXX").string();
  folder_ = mkdtemp(pattern.data()) ? pattern : "";
  // Under make test's load an xterm was seen to find its new server refusing it and end at
  // once; a server and an xterm started again then work.
  constexpr int Attempts = 3;
  for (int attempt = 0; attempt < Attempts && !started_; ++attempt) {
    Stop(xterm_);
    Stop(server_);
    xterm_ = server_ = -1;
    started_ = Start(command);
  }
  if (started_) Do("mousemove 240 160");
}

bool XtermWindow::Start(const std::string& command) {
  display_.clear();
  server_ = StartServer(display_);
  if (display_.empty()) return false;
  std::string script = command + "; echo $? > status";
  std::string printFile = "XTerm*printFileImmediate: " + folder_ + "/" + ScreenFile;
  xterm_ = fork();
  if (xterm_ == 0) {
    DiscardOutput();
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // The demonstration scanner, as in the tests' tmux panes: kelvorin needs one to start.
    setenv("KELVORIN_SCANNER", KELVORIN_MIRAVELT, 1);
    if (chdir(folder_.c_str()) != 0) _exit(127);
    execlp("xterm", "xterm", "-u8", "-fn", "6x13", "-b", "0", "-bw", "0", "-geometry", "80x25+0+0",
           "-xrm", printFile.c_str(), "-xrm",
           "XTerm*VT100.translations: #override <Key>F20: print-immediate()", "-e", "sh", "-c",
           script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Once its window shows, unless xterm ends first: without a window manager the keys go to the
  // window under the pointer.
  bool shown = WaitUntil([&] {
    if (waitpid(xterm_, nullptr, WNOHANG) == xterm_) {
      xterm_ = -1;
      return true;
    }
    return !Output("DISPLAY=" + display_ +
                   " xdotool search --onlyvisible --class xterm 2>/dev/null")
                .empty();
  });
  return shown && xterm_ > 0;
}

XtermWindow::~XtermWindow() {
  Stop(xterm_);
  Stop(server_);
  // Only the folder this made: never the temporary folder itself when none could be made.
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

void XtermWindow::Do(const std::string& xdotoolWords) const {
  std::system(("DISPLAY=" + display_ + " xdotool " + xdotoolWords).c_str());
}

std::string XtermWindow::CellPixel(uint8_t column, uint8_t row) {
  return std::to_string((column - 1) * CellWidth + CellWidth / 2) + " " +
         std::to_string((row - 1) * CellHeight + CellHeight / 2);
}

// Each print makes a file named by the prefix and the time; it is read once whole and removed.
// On a loaded machine xterm may take its time: the key is pressed again when no print came.
std::vector<std::string> XtermWindow::Rows() const {
  namespace fs = std::filesystem;
  std::string text;
  auto printed = [&] {
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, ignored)) {
      if (entry.path().filename().string().rfind(ScreenFile, 0) != 0) continue;
      std::ifstream file(entry.path());
      text.assign(std::istreambuf_iterator<char>(file), {});
      if (std::count(text.begin(), text.end(), '\n') < WindowRows) return false;
      fs::remove(entry.path(), ignored);
      return true;
    }
    return false;
  };
  WaitUntil([&] {
    Do("key F20");
    return WaitUntil(printed, 2000);
  });
  std::istringstream lines(text);
  std::vector<std::string> rows;
  std::string line;
  while (rows.size() < size_t(WindowRows) && std::getline(lines, line)) {
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    rows.push_back(line);
  }
  rows.resize(WindowRows);
  return rows;
}

bool XtermWindow::WaitFor(const std::string& text, int timeoutMs) const {
  return WaitUntil(
      [&] {
        for (const std::string& row : Rows()) {
          if (row.find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeoutMs);
}

int XtermWindow::ExitStatus(int timeoutMs) const {
  int code = -1;
  WaitUntil(
      [&] {
        std::ifstream status(folder_ + "/status");
        return bool(status >> code);
      },
      timeoutMs);
  return code;
}

}  // namespace tty_test
