// Running clamscan: found through KELVORIN_CLAMSCAN or on PATH, started with fork and execv (never
// through a shell: the file names reach it only through the file list), its standard output and
// standard error on one pipe, read line by line as it writes them. It runs in a process group of
// its own: once it has exited, what is left in the pipe is read for DrainMs at most and the group
// is ended, so that a child of its own that keeps the pipe open cannot hold the scan.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clamav {

// KELVORIN_CLAMSCAN when set, else the first clamscan on PATH; nullopt when that is no program.
std::optional<std::string> FindClamscan();

// The signature folder's entries that clamscan would open and block on (a FIFO, a device, a
// socket): a line that names the first, or nullopt when there are only files and folders (or no
// folder: clamscan says that itself). `database` unset is clamscan's own default folder.
std::optional<std::string> UnsafeSignatures(const std::optional<std::string>& database);

inline constexpr int DrainMs = 500;

struct ClamscanEnd {
  bool started = false;  // false: execv failed, with `error`
  std::string error;
  bool exited = false;  // true: `status` is its exit status; false: killed by `signal`
  int status = 0;
  int signal = 0;
};

// Runs `program` with `arguments` (without its own name), standard input on /dev/null, the
// descriptor `inherited` left open for it, and hands each line it writes, without the line end,
// to `line`. Returns when it has ended and its output is read.
ClamscanEnd RunClamscan(const std::string& program, const std::vector<std::string>& arguments,
                        int inherited, const std::function<void(std::string_view)>& line);

}  // namespace clamav
