// The advertisement's picture as it is kept in the source tree, and its crunching into the
// CrunchedImage bytes of shell/advert_image.cpp.
//
// A picture source has three sections, each begun by a line holding only its name:
//   colours  one line per attribute: a letter, the attribute in two hex digits, a comment;
//   picture  25 lines of 80 cells, the characters as UTF-8 (the glyphs of code page 866);
//            {Name} stands for the text of the setting Name of shell/product_settings.h;
//   map      25 lines of 80 letters of the colours section, the attribute of each cell.
// Lines starting with '#' outside the picture and the map are comments.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace advert {

constexpr int Rows = 25;
constexpr int Columns = 80;

struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

using Picture = std::array<Cell, Rows * Columns>;

// The picture's cells; nullopt with `error` saying which line is wrong.
std::optional<Picture> ReadPicture(std::string_view source, std::string& error);

// The picture as CrunchedImage data: every row in full, each followed by a new-line code,
// attribute codes only where the attribute changes, and runs where they are shorter.
std::vector<uint8_t> Crunch(const Picture& picture);

// The text of shell/advert_image.cpp holding `image`.
std::string ImageSourceFile(const std::vector<uint8_t>& image);

}  // namespace advert
