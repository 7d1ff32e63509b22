// A file descriptor closed on every way out, and the words of the last system call's error:
// what the scanners' careful file handling (the report, the quarantine) is written with.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace scanner {

struct Descriptor {
  explicit Descriptor(int fd = -1) : fd(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
  int fd;
};

inline std::string Error() {
  return std::strerror(errno);
}

}  // namespace scanner
