// What the terminal costs: the bytes written for a frame where one cell changed and for a full
// redraw of the main dialog, the bytes for a megabyte of a child's output drawn frame by frame,
// and how often kelvorin wakes while it sits idle in a terminal.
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

#include "launcher/captured_run.h"
#include "platform/emulated/machine.h"
#include "platform/terminal/terminal_renderer.h"
#include "runtime/runtime.h"
#include "shell/program.h"
#include "text/cp866_literal.h"
#include "tools/script/script.h"
#include "tools/script/script_player.h"

namespace {

using text::operator""_cp866;

// The main dialog as the program draws it, on a PC that stops at its first key read.
void DrawMainDialog(emulated::Machine& pc) {
  script::ScriptPlayer player(pc);
  pc.Run([] { shell::KelvorinMain(); });
}

void FullRedraw(benchmark::State& state) {
  emulated::Machine pc;
  DrawMainDialog(pc);
  size_t bytes = 0;
  for (auto _ : state) {
    terminal::TerminalRenderer renderer(terminal::ColourMode::Standard);
    bytes = renderer.Render(pc.Screen()).size();
  }
  state.counters["bytes_per_frame"] = double(bytes);
}

void OneCellChanged(benchmark::State& state) {
  emulated::Machine pc;
  DrawMainDialog(pc);
  terminal::TerminalRenderer renderer(terminal::ColourMode::Standard);
  renderer.Render(pc.Screen());
  uint32_t cell = pc::Linear(pc.VideoBase()) + (12 * 80 + 40) * 2;
  size_t bytes = 0;
  for (auto _ : state) {
    pc.memory().SetByte(cell, uint8_t(pc.memory().Byte(cell) ^ 1));
    bytes = renderer.Render(pc.Screen()).size();
  }
  state.counters["bytes_per_frame"] = double(bytes);
}

// A child's megabyte through the hook into video memory, a frame drawn after every 4 KB of it
// (the terminal draws at most one frame in 15 ms, and a scanner writes far less in that time).
void MegabyteOfChildOutput(benchmark::State& state) {
  std::string output;
  for (int i = 0; output.size() < (1u << 20); ++i)
    output += "C:\\WORK\\FILE" + std::to_string(i) + ".EXE\tOk\r\n";
  output.resize(1u << 20);
  size_t written = 0;
  for (auto _ : state) {
    emulated::Machine pc;
    terminal::TerminalRenderer renderer(terminal::ColourMode::Standard);
    for (size_t at = 0; at < output.size(); at += 4096) {
      pc.InstallStandInScanner(output.substr(at, 4096));
      pc.Run([] {
        runtime::Start();
        launcher::RunCaptured("MIRAVELT.EXE"_cp866, true, 1, 1, 80, 25, 0x56);
      });
      written += renderer.Render(pc.Screen()).size();
    }
  }
  state.counters["terminal_bytes"] = double(written) / double(state.iterations());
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
BENCHMARK(MegabyteOfChildOutput)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IdleWakeUps)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
