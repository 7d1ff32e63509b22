// What the terminal costs: the bytes written for a frame where one cell changed and for a full
// redraw of the main dialog, the bytes for a megabyte of a child's output drawn frame by frame,
// and the CPU time of kelvorin sitting idle in a terminal for 10 seconds.
#include <benchmark/benchmark.h>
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
    terminal::TerminalRenderer renderer(terminal::TerminalCapabilities{});
    bytes = renderer.Render(pc.Screen()).size();
  }
  state.counters["bytes_per_frame"] = double(bytes);
}

void OneCellChanged(benchmark::State& state) {
  emulated::Machine pc;
  DrawMainDialog(pc);
  terminal::TerminalRenderer renderer(terminal::TerminalCapabilities{});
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
    terminal::TerminalRenderer renderer(terminal::TerminalCapabilities{});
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
BENCHMARK(MegabyteOfChildOutput)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IdleCpu)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
