// The /p report on the host. The name comes from a command line that a user or the shell typed,
// so whatever it names already is kept from harm: the report goes to a temporary file beside it
// (made with O_EXCL, never through a link) and is renamed over the name, so that nothing is ever
// written into an existing file, a FIFO or a device. The name is replaced only when it is new or
// holds a previous report: a regular file of the user's with a single link that is empty or
// starts as a report does (report_file.cpp). Anything else (a link, a FIFO, a device, a folder, a
// file with other hard links or of another user, a file that holds something else) is left as it
// is.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

namespace scanner {

// The first words of every report's banner, the first line of a report or the line after its
// "Checking FOLDER": what tells a previous report from a file of the user's that a mistyped /p
// names.
inline constexpr std::string_view ReportFirstWords = "Miravelt ";
inline constexpr std::string_view CheckingWords = "Checking ";

// The file that `name` holds when it is a previous report, the one that a report written now
// would replace: what a scan of a place that holds it leaves out.
std::optional<struct stat> PreviousReport(const std::string& name);

// Writes `text` as the report `name`: nullopt when written, else why not ("it is a FIFO, not a
// regular file"), to follow "Cannot write the report NAME: ".
std::optional<std::string> ReplaceReport(const std::string& name, std::string_view text);

}  // namespace scanner
