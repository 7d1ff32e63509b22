/*
 * Copies and compares files in chunks, retrying interrupted calls. Reads go through pread at an
 * explicit position, so they neither use nor move the descriptor's offset, while writes continue
 * from it.
 */
#include "scanners/common/file_bytes.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace scanner {

namespace {

constexpr size_t ChunkBytes = 65536;

ssize_t ReadSome(int fd, char* buffer, size_t size, off_t at) {
  ssize_t got;
  while ((got = pread(fd, buffer, size, at)) < 0 && errno == EINTR) {
  }
  return got;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    // Zero counts as failure too, or the loop might never end.
    if (wrote <= 0) return false;
    bytes.remove_prefix(size_t(wrote));
  }
  return true;
}

bool CopyBytes(int from, int to) {
  std::vector<char> buffer(ChunkBytes);
  for (off_t at = 0;;) {
    ssize_t got = ReadSome(from, buffer.data(), buffer.size(), at);
    if (got < 0) return false;
    if (got == 0) return true;
    // A failure here leaves the part already written in the target.
    if (!WriteAll(to, std::string_view(buffer.data(), size_t(got)))) return false;
    at += got;
  }
}

bool SameBytes(int a, int b) {
  std::vector<char> left(ChunkBytes), right(ChunkBytes);
  for (off_t at = 0;;) {
    ssize_t gotLeft = ReadSome(a, left.data(), left.size(), at);
    if (gotLeft < 0) return false;
    // Read the other up to the same length: a short read is no difference.
    ssize_t gotRight = 0;
    // If this file ends or fails early, gotRight stays short and the check below reports a
    // difference.
    while (gotRight < gotLeft) {
      ssize_t got = ReadSome(b, right.data() + gotRight, size_t(gotLeft - gotRight), at + gotRight);
      if (got <= 0) break;
      gotRight += got;
    }
    if (gotRight != gotLeft || std::memcmp(left.data(), right.data(), size_t(gotLeft)) != 0)
      return false;
    // The first file has ended; the second must end here too. With 10 and 12 equal-starting bytes,
    // this reads one byte at 10 and returns false.
    if (gotLeft == 0) return ReadSome(b, right.data(), 1, at) == 0;
    at += gotLeft;
  }
}

}  // namespace scanner
