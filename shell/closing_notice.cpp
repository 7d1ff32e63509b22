#include "shell/closing_notice.h"

#include "runtime/console.h"
#include "shell/product_settings.h"
#include "text/packed_texts.h"
#include "text/repeat_char.h"

namespace shell {

// Reached only in constant evaluation, for a notice line that is not 58 characters or whose ends
// are none of EndsKinds, where a call of a function that is not constexpr stops the build. (Not
// in the anonymous namespace: it is declared and never defined.)
void NoticeLineNotStorable();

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

// The notice as it shows. Only the compiler reads it: the program holds of each line what
// follows.
struct Lines {
  Line line[ClosingNoticeLines];
};

constexpr Lines BuildLines() {
  Lines lines;
  for (uint8_t line = 1; line <= ClosingNoticeLines; ++line)
    lines.line[line - 1] = BuildLine(line);
  return lines;
}

constexpr Lines ClosingNotice = BuildLines();

// Which ends a line has, and its text between them without the fill that follows it (a rule has
// no text): a line is written as its left end, its text, the fill up to the right end, and that
// end.
struct LineEnds {
  uint8_t left;
  uint8_t fill;
  uint8_t right;
};

constexpr LineEnds EndsKinds[] = {
    {0xDA, Horizontal, 0xBF},   // ┌─┐
    {0xC3, Horizontal, 0xB4},   // ├─┤
    {0xC0, Horizontal, 0xD9},   // └─┘
    {Vertical, ' ', Vertical},  // │ │
};

constexpr uint8_t EndsKindOf(const Line& line) {
  if (line.Length() != ClosingNoticeWidth) NoticeLineNotStorable();
  for (uint8_t kind = 0; kind < sizeof EndsKinds / sizeof EndsKinds[0]; ++kind) {
    const LineEnds& ends = EndsKinds[kind];
    if (line[0] == ends.left && line.Back() == ends.right) return kind;
  }
  NoticeLineNotStorable();
  return 0;
}

using LineText = text::ShortString<InnerWidth>;

constexpr LineText TextOf(const Line& line) {
  const uint8_t fill = EndsKinds[EndsKindOf(line)].fill;
  uint8_t length = InnerWidth;
  while (length > 0 && line[length] == fill)
    --length;
  return line.Substring(1, length);
}

struct LineKinds {
  uint8_t kind[ClosingNoticeLines];
};

constexpr LineKinds KindsOf(const Lines& lines) {
  LineKinds kinds;
  for (uint8_t i = 0; i < ClosingNoticeLines; ++i)
    kinds.kind[i] = EndsKindOf(lines.line[i]);
  return kinds;
}

constexpr LineKinds EndsOfLines = KindsOf(ClosingNotice);
constexpr auto TextsOfLines = text::MakeTextTable<LineText, ClosingNoticeLines>(
    [](uint8_t i) { return TextOf(ClosingNotice.line[i]); });
constexpr auto PackedTextsOfLines = text::Pack<TextsOfLines>();

}  // namespace

void WriteClosingNotice() {
  text::PackedReader texts(PackedTextsOfLines);
  uint8_t line[ClosingNoticeWidth];
  for (uint8_t kind : EndsOfLines.kind) {
    const LineEnds& ends = EndsKinds[kind];
    const text::TextView text = texts.Next();
    line[0] = ends.left;
    for (uint8_t column = 1; column <= InnerWidth; ++column)
      line[column] = column <= text.length ? text[uint8_t(column - 1)] : ends.fill;
    line[ClosingNoticeWidth - 1] = ends.right;
    runtime::console::WriteLine(text::TextView{line, ClosingNoticeWidth});
  }
}

}  // namespace shell
