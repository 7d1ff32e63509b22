// The advertisement's pictures as they are kept in the source tree (the program's own, and the
// English texts' one), and their crunching into the CrunchedImage bytes of a source file.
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

// Where a crunched picture goes: the array of the image (its size is the array's name with
// "Bytes" after it), the header that declares both, the picture's source in tools/advert/.
struct ImageNames {
  const char* array;
  const char* header;
  const char* picture;
};

constexpr ImageNames ProgramImage = {"AdvertImage", "shell/advert_image.h", "advert.txt"};
constexpr ImageNames EnglishImage = {"EnglishAdvertImage", "shell/english/english_texts.h",
                                     "advert_english.txt"};

// The text of the source file holding `image`.
std::string ImageSourceFile(const std::vector<uint8_t>& image, const ImageNames& names);

}  // namespace advert
