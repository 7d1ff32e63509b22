// Which host program is the scanner: KELVORIN_SCANNER, a path or a bare name looked up on PATH,
// and nothing else when it is set, so that a mistyped name is said rather than replaced by
// another scanner; else "miravelt" on PATH; else none, which kelvorin refuses before it takes the
// terminal: Check would only meet "Bad command or file name".
#pragma once

#include <optional>
#include <string>

namespace terminal {

struct ScannerChoice {
  std::optional<std::string> path;  // the program to run
  // Why KELVORIN_SCANNER cannot be run ("KELVORIN_SCANNER names /x/y: no such file"); empty
  // when it can, or when it is not set.
  std::string problem;
};

// From the values of KELVORIN_SCANNER and PATH, either of them null when unset. An empty
// KELVORIN_SCANNER counts as unset; an empty entry of PATH is the current folder, as execvp
// takes it.
ScannerChoice ChooseScanner(const char* scannerVariable, const char* pathVariable);

}  // namespace terminal
