/*
 * Reads a file whole into a string, checking its type on the open descriptor rather than the path,
 * so that what was checked is what is read.
 */
#include "programs/kelvorin_sim/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sim {

script::Result<std::string> ReadRegularFile(const std::string& path) {
  script::Result<std::string> result;
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before the type check
  // below.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat status = {};
  if (fd < 0 || fstat(fd, &status) != 0) {
    result.error = std::strerror(errno);
    if (fd >= 0) close(fd);
    return result;
  }
  if (!S_ISREG(status.st_mode)) {
    result.error = S_ISDIR(status.st_mode) ? "a folder, not a file" : "not a regular file";
  } else {
    char buffer[65536];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
      result.value.append(buffer, size_t(got));
    if (got < 0) result.error = std::strerror(errno);
  }
  close(fd);
  return result;
}

}  // namespace sim
