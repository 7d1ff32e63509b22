// Text from outside (a file name, a line of an engine's) as a scanner's line shows it. The lines
// are UTF-8 for every reader: the shell's window decodes UTF-8 itself, a terminal that runs the
// scanner on its own shows it, the report keeps it. So one rule holds everywhere, on a terminal
// or not: valid UTF-8 that prints passes; what could start a line of its own, an escape sequence
// or a reordering of the line is shown as "?":
//
//   C0 controls, DEL, C1 controls (U+0080..U+009F, C2 80..C2 9F in UTF-8)  one "?" a character
//   the line and paragraph separators, the bidirectional controls          one "?" a character
//   a byte that is no part of valid UTF-8 (a bare 9Bh, the 8-bit CSI)      one "?" a byte
//
// A file name can be far longer than a line: Shown keeps its start and its end with "..." between.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace scanner {

// The most characters of a shown name: three rows of the shell's 80-column window. Of a longer
// one the first ShownHeadCharacters (where in the place) and the last ShownTailCharacters (the
// file and the folders that hold it) are kept.
inline constexpr size_t ShownLongestCharacters = 240;
inline constexpr std::string_view ShownGap = "...";
inline constexpr size_t ShownHeadCharacters = 60;
inline constexpr size_t ShownTailCharacters =
    ShownLongestCharacters - ShownHeadCharacters - ShownGap.size();

std::string Printable(std::string_view text);
// A file name's text: the path made normal ("./a" is "a"), printable, shortened in the middle.
std::string Shown(const std::filesystem::path& path);

}  // namespace scanner
