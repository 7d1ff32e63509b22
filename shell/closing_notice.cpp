#include "shell/closing_notice.h"

#include "shell/product_settings.h"
#include "text/repeat_char.h"

namespace shell {

namespace {

using Line = text::ShortString<ClosingNoticeWidth>;

constexpr uint8_t InnerWidth = ClosingNoticeWidth - 2;
constexpr uint8_t Horizontal = 0xC4;  // ─
constexpr uint8_t Vertical = 0xB3;    // │

// The text lines of the box, the side lines included; lines 9 and 15 are built from the settings.
constexpr Line TextLines[] = {
    "│ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ Kelvorin 3.5 beta ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ │"_cp866,
    "│ Уважаемые господа программисты и поклонники  MIRAVELT, │"_cp866,
    "│ Вашему вниманию  предоставлена  БЕТА версия  программы │"_cp866,
    "│ Kelvorin. БЕТА версия - это прорбная  версия программы │"_cp866,
    "│ и вней, как и вдругих БЕТА версиях могут быть  допуще- │"_cp866,
    "│ ны ошибки. Большая просьба сообщать обо всех найденных │"_cp866,
    "│ Тому, кто сообщит о найденых ошибках, будет  бесплатно │"_cp866,
    "│ предоставлена коммерческая версия программы Kelvorin и │"_cp866,
    "│ 75% скидка на  последующие версии  программы Kelvorin, │"_cp866,
    "│ а также на другие программные продукты T.M.C.          │"_cp866,
};
constexpr auto PhoneLead = "│ Вами ошибках по телефону: "_cp866;

// A rule across the box: the left end, 56 lines, the right end.
constexpr Line Rule(uint8_t left, uint8_t right) {
  Line line;
  line.Append(left);
  line.Append(text::RepeatChar(InnerWidth, Horizontal));
  line.Append(right);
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
constexpr Line Signature() {
  Line line;
  line.Append(Vertical);
  uint8_t signature = uint8_t(AuthorName.Length() + 1);
  while (line.Length() + signature < ClosingNoticeWidth - 2)
    line.Append(' ');
  line.Append(AuthorName);
  line.Append('.');
  line.Append(' ');
  line.Append(Vertical);
  return line;
}

constexpr Line BuildLine(uint8_t line) {
  switch (line) {
    case 1:
      return Rule(0xDA, 0xBF);  // ┌ ┐
    case 3:
      return Rule(0xC3, 0xB4);  // ├ ┤
    case 16:
      return Rule(0xC0, 0xD9);  // └ ┘
    case 2:
      return TextLines[0];
    case 9: {
      Line phone = PhoneLead;
      phone.Append(MakerPhone);
      phone.Append('.');
      return LeftInBox(phone);
    }
    case 14:
      return LeftInBox(text::RepeatChar(1, Vertical));
    case 15:
      return Signature();
    default:
      // Lines 4..8 and 10..13.
      return TextLines[line <= 8 ? line - 3 : line - 4];
  }
}

// Every line is built when compiled: the program holds the 16 lines, not the code that builds
// them.
struct Lines {
  Line line[ClosingNoticeLines];
};

constexpr Lines BuildLines() {
  Lines lines;
  for (uint8_t line = 1; line <= ClosingNoticeLines; ++line)
    lines.line[line - 1] = BuildLine(line);
  return lines;
}

constexpr Lines NoticeLines = BuildLines();

}  // namespace

Line ClosingNoticeLine(uint8_t line) {
  return NoticeLines.line[line - 1];
}

}  // namespace shell
