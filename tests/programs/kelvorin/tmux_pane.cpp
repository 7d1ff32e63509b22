#include "tests/programs/kelvorin/tmux_pane.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace tty_test {

namespace {

std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

void Sleep(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
    s.pop_back();
  return s;
}

}  // namespace

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
      out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    Sleep(20);
  }
  return true;
}

TmuxPane::TmuxPane(const std::string& command, const std::string& env, int columns, int rows)
    : rows_(rows) {
  static int count = 0;
  name_ = "kelvorin-test-" + std::to_string(getpid()) + "-" + std::to_string(++count);
  std::string pattern = (std::filesystem::temp_directory_path() / "kelvorin-tty-XXXXXX").string();
  folder_ = mkdtemp(pattern.data()) ? pattern : "";
  // A tmux server of the pane's own, its socket in the pane's folder and no configuration read:
  // panes of tests run at once, and the user's own tmux, never share one.
  tmux_ = "tmux -f /dev/null -S " + Quoted(folder_ + "/tmux") + " ";
  // The window's shell keeps running after the program, so the pane can still be read.
  // A UTF-8 locale and the demonstration scanner (kelvorin refuses to start without one) unless
  // `env` names others, whatever the tests' own environment has. The status is written last, so
  // that once it is there the settings after are too.
  std::string script = "cd " + Quoted(folder_) + " && echo $$ > shell.pid && stty -g > before && " +
                       "env LC_ALL=C.UTF-8 KELVORIN_SCANNER=" + Quoted(KELVORIN_MIRAVELT) + " " +
                       env + " " + command +
                       "; code=$?; stty -g > after; echo $code > status; sleep 60";
  std::system((tmux_ + "new-session -d -s " + name_ + " -x " + std::to_string(columns) + " -y " +
               std::to_string(rows) + " " + Quoted(script))
                  .c_str());
}

TmuxPane::~TmuxPane() {
  std::system((tmux_ + "kill-server 2>/dev/null").c_str());
  // Only the folder this made: never the temporary folder itself when none could be made.
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

void TmuxPane::Send(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    std::system((tmux_ + "send-keys -t " + name_ + " " + Quoted(key)).c_str());
    // Apart, as a user types: Esc would otherwise run into the next key as a sequence.
    Sleep(120);
  }
}

void TmuxPane::SendBytes(const std::string& bytes) {
  SendApart({bytes});
  Sleep(120);
}

void TmuxPane::SendApart(const std::vector<std::string>& pieces) {
  for (const std::string& piece : pieces)
    std::system((tmux_ + "send-keys -l -t " + name_ + " " + Quoted(piece)).c_str());
}

void TmuxPane::Resize(int columns, int rows) {
  rows_ = rows;
  std::system((tmux_ + "resize-window -t " + name_ + " -x " + std::to_string(columns) + " -y " +
               std::to_string(rows))
                  .c_str());
  Sleep(300);
}

std::vector<std::string> TmuxPane::Rows() const {
  std::istringstream lines(Output(tmux_ + "capture-pane -p -t " + name_));
  std::vector<std::string> rows;
  std::string line;
  while (std::getline(lines, line))
    rows.push_back(Trimmed(line));
  rows.resize(size_t(rows_));
  return rows;
}

namespace {

// The PC's colour of the terminal's standard colour `ansi` (0..7): the terminal counts red
// first, the PC blue first.
constexpr int PcColourOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Colours {
  int foreground = 7;
  int background = 0;
  bool blink = false;

  int Attribute() const { return foreground | background << 4 | (blink ? 0x80 : 0); }
  void Apply(int code) {
    if (code == 0)
      *this = Colours{};
    else if (code == 5)
      blink = true;
    else if (code == 25)
      blink = false;
    else if (code >= 30 && code <= 37)
      foreground = PcColourOfAnsi[code - 30];
    else if (code >= 90 && code <= 97)
      foreground = PcColourOfAnsi[code - 90] + 8;
    else if (code >= 40 && code <= 47)
      background = PcColourOfAnsi[code - 40];
    else if (code == 39)
      foreground = 7;
    else if (code == 49)
      background = 0;
  }
};

// The SGR codes and the cells of `capture-pane -e`'s rows, in order: `code` for each
// parameter, `cell` for each character; the rows end once `rows` are read.
template <class OnCode, class OnCell, class OnRowEnd>
void ReadStyledRows(const std::string& captured, OnCode code, OnCell cell, OnRowEnd rowEnd,
                    int rows = 25) {
  std::istringstream lines(captured);
  std::string line;
  for (int row = 0; row < rows && std::getline(lines, line); ++row) {
    for (size_t i = 0; i < line.size();) {
      unsigned char c = static_cast<unsigned char>(line[i]);
      if (c == 0x1B && i + 1 < line.size() && line[i + 1] == '[') {
        size_t end = line.find('m', i);
        std::istringstream codes(line.substr(i + 2, end - i - 2));
        std::string text;
        while (std::getline(codes, text, ';'))
          code(text.empty() ? 0 : std::stoi(text));
        i = end + 1;
        continue;
      }
      // One cell per character: a UTF-8 lead byte and its continuation bytes.
      size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      cell(line.substr(i, length));
      i += length;
    }
    rowEnd();
  }
}

}  // namespace

std::vector<std::string> TmuxPane::AttributeRows() const {
  static const char digits[] = "0123456789ABCDEF";
  std::vector<std::string> rows;
  std::string row;
  Colours colours;
  auto attribute = [&] {
    row += digits[colours.Attribute() >> 4];
    row += digits[colours.Attribute() & 15];
  };
  ReadStyledRows(
      Output(tmux_ + "capture-pane -e -p -t " + name_), [&](int code) { colours.Apply(code); },
      [&](const std::string&) { attribute(); },
      [&] {
        // Cells after the last character that tmux prints keep the colours in force.
        while (row.size() < 160)
          attribute();
        rows.push_back(row.substr(0, 160));
        row.clear();
      });
  rows.resize(size_t(rows_));
  return rows;
}

std::vector<std::string> TmuxPane::MonochromeRows(bool& coloured) const {
  static const char digits[] = "0123456789ABCDEF";
  std::vector<std::string> rows;
  std::string row;
  int look = 0;
  coloured = false;
  auto apply = [&](int code) {
    constexpr int Bits[][2] = {{1, MonoBold}, {4, MonoUnderline}, {5, MonoBlink}, {7, MonoReverse}};
    if (code == 0) look = 0;
    for (const auto& [on, bit] : Bits) {
      if (code == on) look |= bit;
      if (code == 20 + on || (on == 1 && code == 22)) look &= ~bit;
    }
    bool colour = (code >= 30 && code <= 38) || (code >= 40 && code <= 48) || code >= 90;
    coloured = coloured || colour;
  };
  ReadStyledRows(
      Output(tmux_ + "capture-pane -e -p -t " + name_), apply,
      [&](const std::string& glyph) {
        // On a blank, bold and blink do not show.
        row += digits[glyph == " " ? look & (MonoUnderline | MonoReverse) : look];
      },
      [&] {
        row.resize(80, digits[look & (MonoUnderline | MonoReverse)]);
        rows.push_back(row);
        row.clear();
      });
  rows.resize(size_t(rows_));
  return rows;
}

std::vector<std::string> TmuxPane::BackgroundRows(int columns) const {
  std::vector<std::string> rows;
  std::string row;
  int background = -1;  // the terminal's own
  auto apply = [&](int code) {
    if (code == 0 || code == 49) background = -1;
    if (code >= 40 && code <= 47) background = PcColourOfAnsi[code - 40];
  };
  auto put = [&] { row += background < 0 ? '-' : char('0' + background); };
  ReadStyledRows(
      Output(tmux_ + "capture-pane -e -N -p -t " + name_), apply,
      [&](const std::string&) { put(); },
      [&] {
        while (int(row.size()) < columns)
          put();
        rows.push_back(row);
        row.clear();
      },
      rows_);
  rows.resize(size_t(rows_));
  return rows;
}

bool TmuxPane::Shows(const std::string& text) const {
  for (const std::string& row : Rows())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

bool TmuxPane::WaitFor(const std::string& text, int timeoutMs) const {
  for (int waited = 0; waited < timeoutMs; waited += 50) {
    if (Shows(text)) return true;
    Sleep(50);
  }
  return false;
}

int TmuxPane::ExitStatus(int timeoutMs) const {
  for (int waited = 0; waited < timeoutMs; waited += 50) {
    std::ifstream status(folder_ + "/status");
    int code = -1;
    if (status >> code) return code;
    Sleep(50);
  }
  return -1;
}

std::string TmuxPane::TerminalSettings() const {
  std::ifstream before(folder_ + "/before");
  std::ifstream after(folder_ + "/after");
  std::string a, b;
  before >> b;
  after >> a;
  return b + " -> " + a;
}

int TmuxPane::ProgramPid() const {
  std::ifstream shell(folder_ + "/shell.pid");
  int pid = 0;
  shell >> pid;
  return std::atoi(Trimmed(Output("pgrep -P " + std::to_string(pid) + " kelvorin")).c_str());
}

}  // namespace tty_test
