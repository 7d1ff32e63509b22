// Whether a process that a test's program left behind has ended: by the pid it wrote into a file,
// since the test never started it itself.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace test_support {

// True once the process whose pid `pidFile` holds is gone, or only a zombie that its parent has
// yet to reap, within `ms`.
inline bool GoneWithin(const std::filesystem::path& pidFile, int ms) {
  std::ifstream file(pidFile);
  pid_t pid = 0;
  if (!(file >> pid) || pid <= 0) return false;
  for (int waited = 0; waited <= ms; waited += 20) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    size_t state = line.rfind(')');
    if (state != std::string::npos && state + 2 < line.size() && line[state + 2] == 'Z')
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace test_support
