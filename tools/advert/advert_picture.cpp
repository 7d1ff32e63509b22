/*
 * Turns a screen drawn as text into a run-length coded image and writes that image as C++ source.
 * ReadPicture takes the sections colours, picture and map in that order, filling first the
 * characters of the cells and then their attributes. Crunch walks the finished cells row by row,
 * and ImageSourceFile prints its bytes as an array. Reading stops at the first mistake, with an
 * empty result and a message that names the line.
 */
#include "tools/advert/advert_picture.h"

#include <cstdio>
#include <map>

#include "platform/code_page_866.h"
#include "platform/emulated/utf8_text.h"
#include "shell/crunched_image.h"
#include "shell/product_settings.h"

namespace advert {

namespace {

namespace code = shell::crunched;

// Holds views, not copies, so the characters behind `value` have to last as long as the table.
struct Setting {
  std::string_view name;
  text::TextView value;
};

// The settings that a picture may name, by their names in shell/product_settings.h.
const Setting Settings[] = {
    {"MakerPhone", shell::MakerPhone},
    {"SalesContact", shell::SalesContact},
    {"AdvertisingPhone", shell::AdvertisingPhone},
    {"AdvertisingContact", shell::AdvertisingContact},
    {"MakerMark", shell::MakerMark},
    {"SalesContactInLatin", shell::SalesContactInLatin},
    {"AdvertisingContactInLatin", shell::AdvertisingContactInLatin},
};

// The lines are views into `source`, which has to outlive them. A line end at the very end adds no
// empty line after it.
std::vector<std::string_view> SplitLines(std::string_view source) {
  std::vector<std::string_view> lines;
  while (!source.empty()) {
    size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // Without the test for npos, end + 1 would wrap to 0 and the loop would never finish on a last
    // line that has no line end.
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
  }
  return lines;
}

// The code point at `i`, moving `i` past it; nullopt for malformed UTF-8.
std::optional<char32_t> NextCodePoint(std::string_view s, size_t& i) {
  emulated::Utf8Character decoded = emulated::DecodeUtf8(s.substr(i));
  if (decoded.kind != emulated::Utf8Character::Kind::Whole) return std::nullopt;
  i += decoded.length;
  return decoded.codePoint;
}

// A picture row as code page 866 bytes, the settings it names put in.
bool RowCharacters(std::string_view line, std::vector<uint8_t>& row, std::string& error) {
  // A setting fills as many cells as its value has characters, whatever the length of its name, so
  // a source row may be longer or shorter than the 80 cells it makes. A '{' in the line always
  // opens a name and cannot be drawn itself.
  for (size_t i = 0; i < line.size();) {
    if (line[i] == '{') {
      size_t close = line.find('}', i);
      std::string_view name =
          line.substr(i + 1, close == std::string_view::npos ? 0 : close - i - 1);
      const Setting* found = nullptr;
      for (const Setting& setting : Settings) {
        if (setting.name == name) found = &setting;
      }
      if (close == std::string_view::npos || !found) {
        error = "no setting named {" + std::string(name) + "}";
        return false;
      }
      row.insert(row.end(), found->value.data, found->value.data + found->value.length);
      i = close + 1;
      continue;
    }
    std::optional<char32_t> cp = NextCodePoint(line, i);
    // Malformed UTF-8 and a character outside the code page both become -1 and share one message.
    int byte = cp ? pc::UnicodeToCp866(*cp) : -1;
    if (byte < 0) {
      error = "a character that code page 866 lacks";
      return false;
    }
    row.push_back(uint8_t(byte));
  }
  return true;
}

// `index` counts from 0. For a source that ends too early it is one past the last line.
std::string AtLine(size_t index) {
  return "line " + std::to_string(index + 1) + ": ";
}

bool IsComment(std::string_view line) {
  return line.empty() || line[0] == '#';
}

// The bytes that turn attribute `from` into `to`: background, foreground, blink, as needed.
void ChangeAttribute(uint8_t from, uint8_t to, std::vector<uint8_t>& out) {
  // From 07h to 1Eh this gives Background + 1, then 0Eh: a foreground code is the colour number
  // itself. Blink is one code for both directions, so it has to go out only when the bit changes.
  if ((from & 0x70) != (to & 0x70)) out.push_back(uint8_t(code::Background + ((to >> 4) & 7)));
  if ((from & 0x0F) != (to & 0x0F)) out.push_back(uint8_t(to & 0x0F));
  if ((from & 0x80) != (to & 0x80)) out.push_back(code::Blink);
}

}  // namespace

std::optional<Picture> ReadPicture(std::string_view source, std::string& error) {
  std::vector<std::string_view> lines = SplitLines(source);
  std::map<char, uint8_t> colours;
  Picture picture;
  size_t i = 0;
  auto skipComments = [&] {
    while (i < lines.size() && IsComment(lines[i]))
      ++i;
  };
  // On a mismatch `i` rests on the first line that is neither blank nor a comment, and the message
  // names that line.
  auto section = [&](std::string_view name) {
    skipComments();
    if (i < lines.size() && lines[i] == name) {
      ++i;
      return true;
    }
    error = AtLine(i) + "the section \"" + std::string(name) + "\" is expected";
    return false;
  };

  if (!section("colours")) return {};
  for (; i < lines.size() && lines[i] != "picture"; ++i) {
    if (IsComment(lines[i])) continue;
    unsigned attribute = 0;
    char letter = 0;
    // sscanf alone would take "a 7" or "a1F0"; the tests of the length and of the space refuse
    // them. The length is tested first, so that index 1 exists.
    if (std::sscanf(std::string(lines[i]).c_str(), "%c %2x", &letter, &attribute) != 2 ||
        lines[i].size() < 4 || lines[i][1] != ' ') {
      error = AtLine(i) + "a colour is a letter and two hex digits";
      return {};
    }
    colours[letter] = uint8_t(attribute);
  }

  if (!section("picture")) return {};
  // Blank lines and comments are not skipped among the rows here or in the map: a row may begin
  // with '#'.
  for (int row = 0; row < Rows; ++row, ++i) {
    std::vector<uint8_t> characters;
    if (i >= lines.size() || !RowCharacters(lines[i], characters, error) ||
        characters.size() != Columns) {
      // `error` has to be empty on entry, since text already in it would replace the message about
      // the width.
      error = AtLine(i) + (error.empty() ? "a row of the picture has 80 cells" : error);
      return {};
    }
    for (int column = 0; column < Columns; ++column)
      picture[row * Columns + column].character = characters[column];
  }

  if (!section("map")) return {};
  for (int row = 0; row < Rows; ++row, ++i) {
    if (i >= lines.size() || lines[i].size() != Columns) {
      error = AtLine(i) + "a row of the map has 80 letters";
      return {};
    }
    for (int column = 0; column < Columns; ++column) {
      auto found = colours.find(lines[i][column]);
      if (found == colours.end()) {
        error = AtLine(i) + "the letter '" + lines[i][column] + "' is not a colour";
        return {};
      }
      picture[row * Columns + column].attribute = found->second;
    }
  }

  skipComments();
  if (i < lines.size()) {
    error = AtLine(i) + "nothing follows the map";
    return {};
  }
  return picture;
}

// A run of spaces costs two bytes and any other run three, so spaces are run from three cells
// on and other characters from four; a character below 20h is a code, so it is always a run.
std::vector<uint8_t> Crunch(const Picture& picture) {
  std::vector<uint8_t> out;
  uint8_t attribute = 0x00;
  for (int row = 0; row < Rows; ++row) {
    const Cell* cells = &picture[row * Columns];
    for (int column = 0; column < Columns;) {
      const Cell cell = cells[column];
      int same = 1;
      // Character and attribute both have to match, and a run stops at the row's end, so its
      // length less one fits a byte.
      while (column + same < Columns && cells[column + same] == cell)
        ++same;
      ChangeAttribute(attribute, cell.attribute, out);
      attribute = cell.attribute;
      if (cell.character == ' ' && same >= 3) {
        out.insert(out.end(), {code::Spaces, uint8_t(same - 1)});
      } else if (cell.character < code::FirstCharacter || (cell.character != ' ' && same >= 4)) {
        out.insert(out.end(), {code::Copies, uint8_t(same - 1), cell.character});
      } else {
        // A run too short to pay goes out one cell at a time: three 'A's become three plain bytes,
        // with no further attribute codes between them.
        same = 1;
        out.push_back(cell.character);
      }
      column += same;
    }
    out.push_back(code::NewLine);
  }
  return out;
}

// The header named in `names` has to declare the array's name followed by "Bytes": the written
// static_assert compares it with the array's size, so an image of another length stops the build.
std::string ImageSourceFile(const std::vector<uint8_t>& image, const ImageNames& names) {
  const std::string array = names.array;
  std::string file = "// " + array + ", written by tools/advert/crunch from tools/advert/" +
                     names.picture +
                     ":\n"
                     "// crunch the picture again rather than edit these bytes.\n"
                     "#include \"" +
                     names.header +
                     "\"\n\n"
                     "#include <cstdint>\n\n"
                     "namespace shell {\n\n"
                     "constexpr uint8_t " +
                     array + "[] = {\n";
  constexpr size_t PerLine = 16;
  for (size_t i = 0; i < image.size(); ++i) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X,", image[i]);
    file += (i % PerLine == 0 ? "    " : " ") + std::string(hex);
    // The last line is ended even when it is short, and only once when it holds exactly 16 bytes.
    if (i % PerLine == PerLine - 1 || i + 1 == image.size()) file += '\n';
  }
  file += "};\nstatic_assert(sizeof(" + array + ") == " + array +
          "Bytes);\n\n"
          "}  // namespace shell\n";
  return file;
}

}  // namespace advert
