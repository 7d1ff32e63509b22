// The bytes of files as the scanners' careful file handling moves them: every byte written
// through short writes and EINTR, a file copied from its start whatever its descriptor's offset,
// and two files compared byte for byte.
#pragma once

#include <string_view>

namespace scanner {

// False, with errno, when a write fails.
bool WriteAll(int fd, std::string_view bytes);
// Copies all of `from` (read from its start) to where `to` stands.
bool CopyBytes(int from, int to);
// True when both hold the very same bytes, read back from their starts.
bool SameBytes(int a, int b);

}  // namespace scanner
