// What the terminal costs: the bytes written for a full redraw of the main dialog, for a frame
// where one cell changed, for one more line of a scanner's output in its window (the window
// scrolls by one row) and for a megabyte of a child's output drawn frame by frame, each by
// kelvorin's renderer and by ncurses for the same frames and the same terminal (xterm-256color
// from terminfo), side by side; and how often kelvorin wakes while it sits idle in a terminal. The
// time measured is the renderer's.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/ncurses_frames.h"
#include "launcher/captured_run.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/testing/stand_in_scanner.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_renderer.h"
#include "runtime/runtime.h"
#include "shell/program.h"
#include "text/cp866_literal.h"
#include "tools/script/script.h"
#include "tools/script/script_player.h"

namespace {

using text::operator""_cp866;

const char* const Term = "xterm-256color";

terminal::TerminalCapabilities Capabilities() {
  terminal::CapabilitiesLookup lookup = terminal::CapabilitiesFromTerminfo(Term, nullptr, nullptr);
  if (!lookup.problem.empty()) std::abort();
  return lookup.capabilities;
}

void Report(benchmark::State& state, size_t kelvorinBytes, size_t ncursesBytes) {
  state.counters["kelvorin_bytes"] = double(kelvorinBytes);
  state.counters["ncurses_bytes"] = double(ncursesBytes);
}

// The main dialog as the program draws it, on a PC that stops at its first key read.
void DrawMainDialog(emulated::Machine& pc) {
  script::ScriptPlayer player(pc);
  pc.Run([] { shell::KelvorinMain(); });
}

void FullRedraw(benchmark::State& state) {
  emulated::Machine pc;
  DrawMainDialog(pc);
  terminal::TerminalCapabilities capabilities = Capabilities();
  size_t bytes = 0;
  for (auto _ : state) {
    terminal::TerminalRenderer renderer(capabilities);
    bytes = renderer.Render(pc.Screen()).size();
  }
  // ncurses's first frame carries its start-up (smcup, margins, modes); its redraw, as after
  // Ctrl+L, is the one that compares.
  bench::NcursesFrames ncurses(Term);
  state.counters["ncurses_first_frame_bytes"] = double(ncurses.Draw(pc.Screen()));
  Report(state, bytes, ncurses.Redraw());
}

void OneCellChanged(benchmark::State& state) {
  emulated::Machine pc;
  DrawMainDialog(pc);
  terminal::TerminalRenderer renderer(Capabilities());
  renderer.Render(pc.Screen());
  bench::NcursesFrames ncurses(Term);
  ncurses.Draw(pc.Screen());
  uint32_t cell = pc::Linear(pc.VideoBase()) + (12 * 80 + 40) * 2;
  uint8_t character = pc.memory().Byte(cell);
  size_t bytes = 0;
  for (auto _ : state) {
    pc.memory().SetByte(cell, uint8_t(pc.memory().Byte(cell) ^ 1));
    bytes = renderer.Render(pc.Screen()).size();
  }
  pc.memory().SetByte(cell, uint8_t(character ^ 1));  // one cell off what ncurses last drew
  size_t ncursesBytes = ncurses.Draw(pc.Screen());
  Report(state, bytes, ncursesBytes);
}

// Lines as a scanner writes them.
std::string ScannerLines(int first, int count) {
  std::string output;
  for (int i = first; i < first + count; ++i)
    output += "C:\\WORK\\FILE" + std::to_string(i) + ".EXE\tOk\r\n";
  return output;
}

// `output` through the output hook into the scanner's window, the whole 80 x 25 screen in 56h.
void RunScanner(emulated::Machine& pc, const std::string& output) {
  emulated::testing::InstallStandInScanner(pc, output);
  pc.Run([] {
    runtime::Start();
    launcher::RunCaptured("MIRAVELT.EXE"_cp866, true, 1, 1, 80, 25, 0x56);
  });
}

// A frame that stays when the PC goes on: its cells copied.
struct KeptFrame {
  explicit KeptFrame(const emulated::ScreenImage& screen)
      : cells(screen.cells, screen.cells + screen.columns * screen.rows * 2), image(screen) {
    image.cells = cells.data();
  }
  std::vector<uint8_t> cells;
  emulated::ScreenImage image;
};

// The window full of lines, then one more: the window's text moves up a row. The time is the
// second frame's alone.
void OneScrolledLine(benchmark::State& state) {
  emulated::Machine pc;
  RunScanner(pc, ScannerLines(1, 40));
  KeptFrame full(pc.Screen());
  RunScanner(pc, ScannerLines(41, 1));
  KeptFrame scrolled(pc.Screen());
  terminal::TerminalRenderer renderer(Capabilities());
  size_t bytes = 0;
  for (auto _ : state) {
    renderer.Invalidate();
    renderer.Render(full.image);
    auto start = std::chrono::steady_clock::now();
    bytes = renderer.Render(scrolled.image).size();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  bench::NcursesFrames ncurses(Term);
  ncurses.Draw(full.image);
  Report(state, bytes, ncurses.Draw(scrolled.image));
}

// A child's megabyte through the hook into video memory, a frame drawn after every 4 KB of it
// (the terminal draws at most one frame in 15 ms, and a scanner writes far less in that time).
void MegabyteOfChildOutput(benchmark::State& state) {
  std::string output;
  for (int i = 0; output.size() < (1u << 20); ++i)
    output += "C:\\WORK\\FILE" + std::to_string(i) + ".EXE\tOk\r\n";
  output.resize(1u << 20);
  size_t written = 0;
  size_t ncursesWritten = 0;
  for (auto _ : state) {
    emulated::Machine pc;
    terminal::TerminalRenderer renderer(Capabilities());
    bench::NcursesFrames ncurses(Term);
    for (size_t at = 0; at < output.size(); at += 4096) {
      RunScanner(pc, output.substr(at, 4096));
      written += renderer.Render(pc.Screen()).size();
      ncursesWritten += ncurses.Draw(pc.Screen());
    }
  }
  Report(state, written / state.iterations(), ncursesWritten / state.iterations());
}

// The times a second that kelvorin wakes while it sits idle: started on a pty of this process's
// own (so its pid is known), left for a second, then its context switches counted over 10 s.
void IdleWakeUps(benchmark::State& state) {
  double wakeUpsPerSecond = 0;
  for (auto _ : state) {
    int terminal = -1;
    winsize size = {};
    size.ws_col = 80;
    size.ws_row = 25;
    pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
    if (pid == 0) {
      setenv("TERM", "xterm-256color", 1);
      execl(KELVORIN_PROGRAM, KELVORIN_PROGRAM, nullptr);
      _exit(127);
    }
    auto switches = [pid] {
      std::ifstream status("/proc/" + std::to_string(pid) + "/status");
      long total = 0;
      for (std::string line; std::getline(status, line);) {
        if (line.find("ctxt_switches:") != std::string::npos)
          total += std::atol(line.substr(line.find(':') + 1).c_str());
      }
      return total;
    };
    auto drainFor = [terminal](std::chrono::milliseconds time) {
      auto until = std::chrono::steady_clock::now() + time;
      char buffer[4096];
      while (std::chrono::steady_clock::now() < until) {
        pollfd ready = {terminal, POLLIN, 0};
        if (poll(&ready, 1, 100) > 0 && read(terminal, buffer, sizeof buffer) <= 0) break;
      }
    };
    drainFor(std::chrono::seconds(1));
    long before = switches();
    drainFor(std::chrono::seconds(10));
    long after = switches();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    close(terminal);
    wakeUpsPerSecond = double(after - before) / 10.0;
  }
  state.counters["idle_wake_ups_per_second"] = wakeUpsPerSecond;
}

BENCHMARK(FullRedraw);
BENCHMARK(OneCellChanged);
BENCHMARK(OneScrolledLine)->UseManualTime();
BENCHMARK(MegabyteOfChildOutput)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IdleWakeUps)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
