// How the closing notice's 16 lines are made and kept: each line of a language is built when
// compiled from its text lines, the maker's phone and the author's name; the program holds of
// each line only its text between the ends, without the fill that follows it, and puts the ends
// and the fill back as it writes the line (closing_notice.cpp).
#pragma once

#include <cstdint>

#include "shell/closing_notice.h"
#include "text/repeat_char.h"
#include "text/short_string.h"

namespace shell {

// Reached only in constant evaluation, for a notice line that is not 58 characters or whose ends
// are not those of its place, where a call of a function that is not constexpr stops the build.
void NoticeLineNotStorable();

namespace notice {

using Line = text::ShortString<ClosingNoticeWidth>;

constexpr uint8_t InnerWidth = ClosingNoticeWidth - 2;
constexpr uint8_t Horizontal = 0xC4;  // ─
constexpr uint8_t Vertical = 0xB3;    // │

// A line is written as its left end, its text, the fill up to the right end, and that end.
struct LineEnds {
  uint8_t left;
  uint8_t fill;
  uint8_t right;
};

enum EndsKind : uint8_t { TopRule, MiddleRule, BottomRule, TextLine };

constexpr LineEnds EndsKinds[] = {
    {0xDA, Horizontal, 0xBF},   // ┌─┐
    {0xC3, Horizontal, 0xB4},   // ├─┤
    {0xC0, Horizontal, 0xD9},   // └─┘
    {Vertical, ' ', Vertical},  // │ │
};

// The ends of lines 1 to 16, the same in every language.
constexpr EndsKind EndsOfLines[ClosingNoticeLines] = {
    TopRule,  TextLine, MiddleRule, TextLine, TextLine, TextLine, TextLine, TextLine,
    TextLine, TextLine, TextLine,   TextLine, TextLine, TextLine, TextLine, BottomRule,
};

// What a language gives: line 2, lines 4 to 8 and 10 to 13 whole, the start of line 9 before the
// maker's phone, and the name that signs line 15.
struct NoticeSource {
  Line textLines[10];
  Line phoneLead;
  text::ShortString<InnerWidth> signature;
};

constexpr Line Rule(const LineEnds& ends) {
  Line line;
  line.Append(ends.left);
  line.Append(text::RepeatChar(InnerWidth, ends.fill));
  line.Append(ends.right);
  return line;
}

// `text` from the left, spaces after it, the side line in the last column.
constexpr Line LeftInBox(text::TextView text) {
  Line line = text;
  while (line.Length() < ClosingNoticeWidth - 1)
    line.Append(' ');
  line.Append(Vertical);
  return line;
}

// The signature ends with its full stop in column 56, a space before the side line.
constexpr Line Signature(text::TextView name) {
  Line line;
  line.Append(Vertical);
  uint8_t signature = uint8_t(name.length + 1);
  while (line.Length() + signature < ClosingNoticeWidth - 2)
    line.Append(' ');
  line.Append(name);
  line.Append('.');
  line.Append(' ');
  line.Append(Vertical);
  return line;
}

// Line 1..16 as it shows.
constexpr Line BuildLine(const NoticeSource& source, text::TextView makerPhone, uint8_t line) {
  switch (line) {
    case 1:
    case 3:
    case 16:
      return Rule(EndsKinds[EndsOfLines[line - 1]]);
    case 9: {
      Line phone = source.phoneLead;
      phone.Append(makerPhone);
      phone.Append('.');
      return LeftInBox(phone);
    }
    case 14:
      return LeftInBox(text::RepeatChar(1, Vertical));
    case 15:
      return Signature(source.signature);
    default:
      // Lines 2, 4..8 and 10..13.
      return source.textLines[line == 2 ? 0 : line <= 8 ? line - 3 : line - 4];
  }
}

// What the program keeps of line 1..16: its text between the ends, the fill after it left out.
constexpr text::ShortString<InnerWidth> StoredText(const NoticeSource& source,
                                                   text::TextView makerPhone, uint8_t line) {
  const Line whole = BuildLine(source, makerPhone, line);
  const LineEnds& ends = EndsKinds[EndsOfLines[line - 1]];
  if (whole.Length() != ClosingNoticeWidth || whole[0] != ends.left || whole.Back() != ends.right)
    NoticeLineNotStorable();
  uint8_t length = InnerWidth;
  while (length > 0 && whole[length] == ends.fill)
    --length;
  return whole.Substring(1, length);
}

}  // namespace notice

}  // namespace shell
