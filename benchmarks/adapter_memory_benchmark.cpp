// The ClamAV adapter's memory on a large tree: miravelt-clamav /g over 200,000 empty files in
// 2,000 folders (paths of 46 bytes), with /bin/true standing in for clamscan, so that the figure is
// the adapter's own (the walk, the entries, the file list) and not the engine's. Reported as the
// child's peak resident set, whole and per file.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int Folders = 100;
constexpr int Subfolders = 20;
constexpr int FilesEach = 100;
constexpr double Files = double(Folders) * Subfolders * FilesEach;

// The tree, made once: tree/folder-000/subfolder-00/document-0000.txt ...
fs::path MadeTree() {
  fs::path tree =
      fs::temp_directory_path() / ("kelvorin-adapter-memory-" + std::to_string(getpid()));
  char name[64];
  for (int a = 0; a < Folders; ++a) {
    for (int b = 0; b < Subfolders; ++b) {
      std::snprintf(name, sizeof name, "folder-%03d/subfolder-%02d", a, b);
      fs::path folder = tree / name;
      fs::create_directories(folder);
      for (int c = 0; c < FilesEach; ++c) {
        std::snprintf(name, sizeof name, "document-%04d.txt", c);
        close(open((folder / name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
      }
    }
  }
  return tree;
}

// The adapter's peak resident set in KB, its output thrown away.
long PeakKilobytes(const fs::path& tree) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    setenv("KELVORIN_CLAMSCAN", "/bin/true", 1);
    if (chdir(tree.parent_path().c_str()) == 0) {
      std::string place = tree.filename().string();
      execl(KELVORIN_MIRAVELT_CLAMAV, KELVORIN_MIRAVELT_CLAMAV, place.c_str(), "/g", "/b",
            static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  int status = 0;
  rusage usage = {};
  wait4(pid, &status, 0, &usage);
  return usage.ru_maxrss;
}

void AdapterPeakMemoryOnALargeTree(benchmark::State& state) {
  static const fs::path tree = MadeTree();
  long peak = 0;
  for (auto _ : state)
    peak = PeakKilobytes(tree);
  state.counters["peak_KB"] = double(peak);
  state.counters["bytes_per_file"] = double(peak) * 1024 / Files;
  fs::remove_all(tree);
}

}  // namespace

BENCHMARK(AdapterPeakMemoryOnALargeTree)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
