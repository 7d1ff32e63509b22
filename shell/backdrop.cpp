#include "shell/backdrop.h"

#include <cstdint>

#include "screen/frame_style.h"
#include "screen/screen_kit.h"
#include "shell/product_settings.h"
#include "shell/shell_texts.h"
#include "text/repeat_char.h"

namespace shell {

namespace {

constexpr uint8_t SmallDot = 0xFA;   // ·
constexpr uint8_t MiddleDot = 0xF9;  // ∙
constexpr uint8_t Bullet = 0x07;     // • (a glyph in video memory, never a bell)
constexpr auto TitleText = " M I R A V E L T  S H E L L  "_cp866;

// 63 characters: dots growing towards the name and the maker's mark, and shrinking after. Built
// when compiled: the program holds the line, not the code that builds it.
constexpr text::ShortString<63> TitleLine() {
  text::ShortString<63> line = text::RepeatChar(3, SmallDot);
  line.Append(text::RepeatChar(4, MiddleDot));
  line.Append(text::RepeatChar(3, Bullet));
  line.Append(TitleText);
  line.Append(TitleMark);
  line.Append(text::RepeatChar(3, Bullet));
  line.Append(text::RepeatChar(4, MiddleDot));
  line.Append(text::RepeatChar(3, SmallDot));
  return line;
}
constexpr text::ShortString<63> TitleLineText = TitleLine();

}  // namespace

void DrawBackdrop() {
  screen::TextScreen& main = screen::MainScreen.Get();
  main.Clear(0x0F, ' ');
  main.DrawShadowedBox(5, 1, 75, 3, 0x1B, screen::DoubleTopFrame);
  main.WriteBetween(5, 75, 2, 0x1E, TitleLineText);
  // Field by field: so the MS-DOS build reads the Russian table's texts as constants, where a
  // TextView copied whole kept the table itself in the program.
  const ShellTexts& texts = *MainTexts;
  main.WriteCentred(5, 0x0D, {texts.betaMark.data, texts.betaMark.length});
  main.WriteCentred(25, 0x07, {texts.keyHelp.data, texts.keyHelp.length});
}

}  // namespace shell
