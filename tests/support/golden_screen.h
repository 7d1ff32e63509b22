// Golden screens as the tests keep them. In kelvorin-sim's dump a row of attributes is 160 hex
// digits, and a diff of it does not show which cell changed colour; a golden keeps one letter per
// cell instead, with the letters' attributes on the line that opens the rows:
//
//   --- screen 80x25 cursor 1,1 lines 6-7
//   (the 25 rows of characters, as dumped)
//   --- attributes A=17 B=70 C=1F
//   AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA
//   AAAAAAAAAAAABBBBBBBBBBBBCCCCAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA
//   (23 more rows)
//
// Each screen gives out its own letters, in the order its attributes first appear, row by row
// from the top, so that one screen always has one legend: A to Z, a to z, then 0 to 9. Every
// line outside a screen (`--- exec`, `--- beep`, `--- exit`) passes unchanged. A dump that is
// not well formed throws, naming its line, rather than becoming a golden.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace test_support {

inline std::string GoldenScreenText(std::string_view dump) {
  static constexpr std::string_view Letters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  size_t at = 0, lineNumber = 0;
  auto fail = [&](const std::string& what) -> std::string_view {
    throw std::invalid_argument("screen dump, line " + std::to_string(lineNumber) + ": " + what);
  };
  // The next line without its line end; a missing line is a dump cut short.
  auto nextLine = [&]() -> std::string_view {
    ++lineNumber;
    if (at >= dump.size()) return fail("the dump ends inside a screen");
    size_t end = dump.find('\n', at);
    if (end == std::string_view::npos) end = dump.size();
    std::string_view line = dump.substr(at, end - at);
    at = end + 1;
    return line;
  };
  auto hexValue = [&](char digit) -> int {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    fail(std::string("not an upper-case hex digit: '") + digit + "'");
    return 0;
  };

  std::string out;
  while (at < dump.size()) {
    std::string_view line = nextLine();
    bool lineEnd = at <= dump.size();
    out += line;
    if (lineEnd) out += '\n';
    unsigned columns = 0, rows = 0;
    if (!line.starts_with("--- screen ")) continue;
    if (std::sscanf(std::string(line).c_str(), "--- screen %ux%u", &columns, &rows) != 2)
      fail("no size in the screen line");
    for (unsigned row = 0; row < rows; ++row) {
      out += nextLine();
      out += '\n';
    }
    if (nextLine() != "--- attributes") fail("not the line \"--- attributes\"");

    std::array<int, 256> letterOf;
    letterOf.fill(-1);
    std::string legend = "--- attributes", cells;
    size_t used = 0;
    for (unsigned row = 0; row < rows; ++row) {
      std::string_view hex = nextLine();
      if (hex.size() != columns * 2) fail("not " + std::to_string(columns) + " attributes");
      for (size_t i = 0; i < hex.size(); i += 2) {
        int attribute = hexValue(hex[i]) << 4 | hexValue(hex[i + 1]);
        if (letterOf[attribute] < 0) {
          if (used == Letters.size()) fail("more attributes than letters");
          letterOf[attribute] = int(used++);
          legend += std::string(" ") + Letters[letterOf[attribute]] + '=';
          legend += hex.substr(i, 2);
        }
        cells += Letters[letterOf[attribute]];
      }
      cells += '\n';
    }
    out += legend + '\n' + cells;
  }
  return out;
}

}  // namespace test_support
