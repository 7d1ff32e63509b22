// The child-output path: a megabyte of typical scanner output written by the child through
// INT 21h function 40h, caught by the output hook and drawn into the window in video memory,
// all on the emulated PC; beside it, memcpy of the same megabyte, the ceiling for any path that
// touches each byte. Reported in bytes per second of the child's output.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "launcher/captured_run.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/testing/stand_in_scanner.h"
#include "runtime/runtime.h"
#include "text/cp866_literal.h"

namespace {

using text::operator""_cp866;

// Lines as a scanner writes them while it checks a disk: names, verdicts, a tab now and then.
std::string TypicalOutput(size_t bytes) {
  static const char* const lines[] = {
      "C:\\DOS\\COMMAND.COM\tOk\r\n",
      "C:\\GAMES\\TETRIS.EXE\tinfected: Yankee Doodle - cured\r\n",
      "C:\\WORK\\REPORT.DOC\tOk\r\n",
      "C:\\UTIL\\ARJ.EXE\tpacked, checked inside: Ok\r\n",
  };
  std::string out;
  for (size_t i = 0; out.size() < bytes; ++i)
    out += lines[i % 4];
  out.resize(bytes);
  return out;
}

void ChildOutputToVideoMemory(benchmark::State& state) {
  const std::string output = TypicalOutput(1 << 20);
  for (auto _ : state) {
    emulated::Profile profile;
    profile.heapBytes = 48 * 1024;
    emulated::Machine pc{profile};
    emulated::testing::InstallStandInScanner(pc, output);
    pc.Run([] {
      runtime::Start();
      launcher::RunCaptured("MIRAVELT.EXE"_cp866, true, 1, 1, 80, 25, 0x56);
    });
    benchmark::DoNotOptimize(pc.CellAt(1, 25));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(output.size()));
}

void MemcpyOfTheSameBytes(benchmark::State& state) {
  const std::string output = TypicalOutput(1 << 20);
  std::vector<char> copy(output.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), output.data(), output.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(output.size()));
}

BENCHMARK(ChildOutputToVideoMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyOfTheSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
