// One scan of a folder through clamd, whose signatures are loaded already. The walk opens each
// file itself (no link followed, checked to be the very file it looked at) and hands it to a few
// connections at once, each a session (IDSESSION) with one request at a time: over a local socket
// the descriptor goes (FILDES), so that the verdict is for the file that a move takes; over TCP
// its bytes do (INSTREAM). The lines come in the walk's order, each as soon as it is known.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include "scanners/clamav/clamd_address.h"
#include "scanners/common/scan_command.h"
#include "scanners/common/scan_console.h"

namespace clamav {

// The exit code: 0 clean, 1 infected, 2 when a file was not checked (clamd went away among them).
int ScanThroughClamd(scanner::ScanConsole& console, const scanner::ScanCommand& command,
                     const std::optional<std::filesystem::path>& quarantine,
                     const ClamdAddress& address, const std::filesystem::path& folder);

}  // namespace clamav
