// What the terminal costs: the bytes written for a full redraw of the main dialog, for a frame
// where one cell changed, for one more line of a scanner's output in its window (the window
// scrolls by one row) and for a megabyte of a child's output drawn frame by frame, each by
// kelvorin's renderer and by ncurses for the same frames and the same terminal (xterm-256color
// from terminfo), side by side; and the CPU time of kelvorin sitting idle in a terminal for 10
// seconds. The time measured is the renderer's.
#include <benchmark/benchmark.h>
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
  pc.InstallStandInScanner(output);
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

// kelvorin in a detached tmux window, left alone for 10 seconds.
void IdleCpu(benchmark::State& state) {
  double cpuPercent = 0;
  for (auto _ : state) {
    std::string session = "kelvorin-idle-" + std::to_string(getpid());
    std::system(("tmux new-session -d -s " + session + " -x 80 -y 25 " KELVORIN_PROGRAM).c_str());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::string pidText;
    if (FILE* pipe = popen("pgrep -n -x kelvorin", "r")) {
      char buffer[32] = {};
      if (fgets(buffer, sizeof buffer, pipe)) pidText = buffer;
      pclose(pipe);
    }
    auto cpuTicks = [&] {
      std::ifstream stat("/proc/" + std::to_string(std::atoi(pidText.c_str())) + "/stat");
      std::string field;
      long ticks = 0;
      for (int i = 1; i <= 15 && stat >> field; ++i)
        if (i == 14 || i == 15) ticks += std::atol(field.c_str());
      return ticks;
    };
    long before = cpuTicks();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    long after = cpuTicks();
    std::system(("tmux kill-session -t " + session).c_str());
    cpuPercent = double(after - before) / double(sysconf(_SC_CLK_TCK)) / 10.0 * 100.0;
  }
  state.counters["idle_cpu_percent"] = cpuPercent;
}

BENCHMARK(FullRedraw);
BENCHMARK(OneCellChanged);
BENCHMARK(OneScrolledLine)->UseManualTime();
BENCHMARK(MegabyteOfChildOutput)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IdleCpu)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
