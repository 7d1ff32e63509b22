/*
 * Replays the bytes of a drawn frame onto a grid of cells, and works out separately which cell a
 * PC attribute should give, so that the two can be compared. Feed cuts the stream into CSI
 * sequences, CR, LF and glyphs; the cursor, pen, margins and pending wrap carry over from one
 * piece to the next and from one Feed to the next. Glyphs are stored in the pen's current look, so
 * an SGR has to come before the text it colours. Bytes or movements outside the model raise a
 * fatal gtest failure, which ends the replay.
 */
#include "tests/platform/terminal/model_terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace terminal_test {

ModelTerminal::ModelTerminal(int columns, int rows, Options options)
    : columns_(columns),
      rows_(rows),
      options_(options),
      cells_(size_t(columns * rows)),
      bottom_(rows) {}

void ModelTerminal::Feed(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    if (bytes.substr(at, 2) == "\x1b[") {
      // The search is for the listed finals only, so a sequence with another final runs on to a
      // later listed letter or fails as unfinished.
      size_t final = bytes.find_first_of("HGCDmJKSrqhl", at + 2);
      ASSERT_NE(final, std::string_view::npos) << "unfinished sequence";
      Control(bytes[final], bytes.substr(at + 2, final - at - 2));
      // A fatal assertion returns only from the function it stands in, so Feed has to ask before
      // it goes on.
      if (testing::Test::HasFatalFailure()) return;
      at = final + 1;
    } else if (bytes[at] == '\r') {
      column_ = 1, pendingWrap_ = false, ++at;
    } else if (bytes[at] == '\n') {
      LineFeed();
      if (testing::Test::HasFatalFailure()) return;
      ++at;
    } else {
      ASSERT_GE(uint8_t(bytes[at]), 0x20) << "a control byte " << int(bytes[at]);
      uint8_t lead = uint8_t(bytes[at]);
      // The lead byte alone gives the length: ╔ is E2 95 94, so three bytes make one cell. Without
      // UTF-8 each byte is a cell.
      size_t length = !options_.utf8 || lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
      Print(std::string(bytes.substr(at, length)));
      if (testing::Test::HasFatalFailure()) return;
      at += length;
    }
  }
}

void ModelTerminal::LineFeed() {
  pendingWrap_ = false;
  // Only the bottom margin scrolls. Below it the cursor still moves down, and on the last row it
  // stays put.
  if (row_ == bottom_) {
    ASSERT_TRUE(options_.lineFeedScrolls) << "a line feed on the bottom margin scrolls";
    ScrollUp(1);
  } else if (row_ < rows_) {
    ++row_;
  }
}

void ModelTerminal::Print(std::string glyph) {
  // The wrap left over from the last column happens only now, when another glyph arrives.
  if (pendingWrap_) {
    ASSERT_LT(row_, rows_) << "a wrap on the last row scrolls";
    column_ = 1, ++row_, pendingWrap_ = false;
  }
  Cell cell = pen_;
  cell.glyph = std::move(glyph);
  cells_[(row_ - 1) * columns_ + column_ - 1] = cell;
  if (column_ < columns_) {
    ++column_;
  } else if (options_.pendingWrap) {
    pendingWrap_ = true;
  } else {
    ASSERT_LT(row_, rows_) << "the last cell of a terminal that wraps at once scrolls";
    column_ = 1, ++row_;
  }
}

ModelTerminal::Cell ModelTerminal::Erased() const {
  Cell cell;
  if (options_.backColourErase) {
    cell.foreground = pen_.foreground;
    cell.background = pen_.background;
  }
  return cell;
}

void ModelTerminal::ScrollUp(int lines) {
  for (int i = 0; i < lines; ++i) {
    // Rows count from 1, so offset row * columns_ is the start of the next row. With margins 2 and
    // 4, rows 3 and 4 move to 2 and 3 and row 4 is erased. Going downwards reads each row before
    // it is overwritten.
    for (int row = top_; row < bottom_; ++row) {
      std::copy_n(cells_.begin() + row * columns_, columns_, cells_.begin() + (row - 1) * columns_);
    }
    std::fill_n(cells_.begin() + (bottom_ - 1) * columns_, columns_, Erased());
  }
}

void ModelTerminal::Control(char final, std::string_view parameterText) {
  // Private modes and cursor shapes change no cell here, and std::stoi would throw on the '?'.
  // They also leave a pending wrap as it was.
  if (parameterText.starts_with('?') || parameterText.ends_with(' ')) return;
  std::vector<int> parameters;
  // The <= makes empty text give one zero, so parameters[0] exists and a bare CSI m resets the
  // pen.
  for (size_t at = 0; at <= parameterText.size();) {
    size_t end = std::min(parameterText.find(';', at), parameterText.size());
    std::string number{parameterText.substr(at, end - at)};
    parameters.push_back(number.empty() ? 0 : std::stoi(number));
    at = end + 1;
  }
  // A missing or zero parameter counts as 1.
  auto count = [&](size_t i) { return i < parameters.size() && parameters[i] ? parameters[i] : 1; };
  pendingWrap_ = pendingWrap_ && final == 'm';
  switch (final) {
    case 'H':
      row_ = count(0), column_ = count(1);
      ASSERT_LE(row_, rows_);
      ASSERT_LE(column_, columns_);
      break;
    case 'G':
      column_ = count(0);
      ASSERT_LE(column_, columns_);
      break;
    case 'C':
      column_ = std::min(columns_, column_ + count(0));
      break;
    case 'D':
      column_ = std::max(1, column_ - count(0));
      break;
    case 'J':
      ASSERT_EQ(parameters[0], 2) << "only ED 2 is sent";
      std::fill(cells_.begin(), cells_.end(), Erased());
      break;
    case 'K':
      ASSERT_EQ(parameters[0], 0) << "only EL 0 is sent";
      std::fill(cells_.begin() + (row_ - 1) * columns_ + column_ - 1,
                cells_.begin() + row_ * columns_, Erased());
      break;
    case 'S':
      ScrollUp(count(0));
      break;
    case 'r':
      top_ = count(0);
      // Without a bottom parameter, or with zero, the region reaches the last row.
      bottom_ = parameters.size() > 1 && parameters[1] ? parameters[1] : rows_;
      ASSERT_LT(top_, bottom_);
      ASSERT_LE(bottom_, rows_);
      row_ = 1, column_ = 1;  // DECSTBM homes the cursor
      break;
    case 'm':
      Select(parameters);
      break;
  }
}

void ModelTerminal::Select(const std::vector<int>& parameters) {
  for (size_t i = 0; i < parameters.size(); ++i) {
    int p = parameters[i];
    if (p == 0) pen_ = {};
    if (p == 1 || p == 22) pen_.bold = p == 1;
    if (p == 4 || p == 24) pen_.underline = p == 4;
    if (p == 5 || p == 25) pen_.blink = p == 5;
    if (p == 7 || p == 27) pen_.reverse = p == 7;
    if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97) || p == 39) pen_.foreground = p;
    if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107) || p == 49) pen_.background = p;
    // 38;2;0;170;0 gives DirectColour + 0x00AA00. The four parameters used are skipped, or the
    // zeros among them would reset the pen.
    if ((p == 38 || p == 48) && i + 4 < parameters.size() && parameters[i + 1] == 2) {
      int rgb = parameters[i + 2] << 16 | parameters[i + 3] << 8 | parameters[i + 4];
      (p == 38 ? pen_.foreground : pen_.background) = DirectColour + rgb;
      i += 4;
    }
  }
}

std::string PrintCell(const ModelTerminal::Cell& cell) {
  return "'" + cell.glyph + "' " + std::to_string(cell.foreground) + "/" +
         std::to_string(cell.background) + (cell.bold ? " bold" : "") +
         (cell.underline ? " underline" : "") + (cell.blink ? " blink" : "") +
         (cell.reverse ? " reverse" : "");
}

namespace {

// PC colours have blue in bit 0 and red in bit 2, SGR the reverse: blue 1 becomes 4, brown 6
// becomes 3.
constexpr std::array<int, 8> AnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::array<int, 16> CgaRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace

ModelTerminal::Cell ExpectedCell(terminal::ColourMode colours, std::string glyph,
                                 uint8_t attribute) {
  ModelTerminal::Cell cell;
  cell.glyph = std::move(glyph);
  int foreground = attribute & 0x0F;
  // Three bits only, since bit 7 is blink: 1Eh is foreground 14 on background 1.
  int background = (attribute >> 4) & 0x07;
  bool blink = (attribute & 0x80) != 0;
  bool bright = (attribute & 0x08) != 0;
  switch (colours) {
    case terminal::ColourMode::Standard:
      // 1Eh gives 93 on 44.
      cell.foreground = (bright ? 90 : 30) + AnsiOfPc[foreground & 7];
      cell.background = 40 + AnsiOfPc[background];
      cell.blink = blink;
      break;
    case terminal::ColourMode::Direct:
      cell.foreground = ModelTerminal::DirectColour + CgaRgb[foreground];
      cell.background = ModelTerminal::DirectColour + CgaRgb[background];
      cell.blink = blink;
      break;
    case terminal::ColourMode::Eight:
      // Only 30 to 37 exist here, so brightness becomes bold: 1Eh gives bold 33 on 44.
      cell.foreground = 30 + AnsiOfPc[foreground & 7];
      cell.background = 40 + AnsiOfPc[background];
      cell.bold = bright;
      cell.blink = blink;
      break;
    case terminal::ColourMode::Monochrome:
      // An MDA: 00h shows nothing, 01h underlines, 70h reverses, the rest is normal text.
      if ((attribute & 0x77) == 0x00) {
        // The mask ignores brightness and blink, so 08h and 80h are blank too, and leaving here
        // keeps both flags off.
        cell.glyph = " ";
        break;
      }
      cell.bold = bright;
      cell.blink = blink;
      cell.underline = (attribute & 0x77) == 0x01;
      cell.reverse = (attribute & 0x77) == 0x70;
      break;
  }
  return cell;
}

}  // namespace terminal_test
