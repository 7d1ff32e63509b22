// Undoing the quarantine: what it holds, each file with where it came from (its record), and a
// file put back where it came from, never over a file that is there now, with the permission bits
// it had (its execute bits among them; set-user-ID and set-group-ID are not given back), by
// rename on the same file system, else by a copy that is synced and compared before the
// quarantine's file is unlinked.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace clamav {

using LineWriter = std::function<void(std::string_view)>;

// A line per file in the quarantine, in name order; the exit code: 0, or 2 when there is no
// quarantine to read.
int ListQuarantine(const std::filesystem::path& folder, const LineWriter& line);

// Puts the quarantine's file `name` back and says what it did; the exit code: 0 when it is back,
// 2 when not.
int RestoreFromQuarantine(const std::filesystem::path& folder, std::string_view name,
                          const LineWriter& line);

}  // namespace clamav
