#include "shell/program.h"

#include <cstdint>

#include "controls/field_style.h"
#include "controls/text_entry_module.h"
#include "input/mouse_input.h"
#include "runtime/console.h"
#include "runtime/delay.h"
#include "runtime/termination.h"
#include "screen/colour_scheme.h"
#include "screen/screen_kit.h"
#include "shell/closing_notice.h"
#include "shell/main_dialog.h"
#include "shell/product_settings.h"
#include "text/repeat_char.h"

namespace shell {

namespace {

constexpr uint8_t SmallDot = 0xFA;   // ·
constexpr uint8_t MiddleDot = 0xF9;  // ∙
constexpr uint8_t Bullet = 0x07;     // • (a glyph in video memory, never a bell)
constexpr auto TitleText = " M I R A V E L T  S H E L L  "_cp866;
constexpr auto BetaMark = "* БЕТА ВЕРСИЯ *"_cp866;
constexpr auto KeyHelp = "Tab - Выбор, ↑↓ - Перемещение, Space - Отметить"_cp866;
constexpr uint16_t ClosingPauseMs = 500;

// 63 characters: dots growing towards the name and the maker's mark, and shrinking after.
text::ShortString<63> TitleLine() {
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

void StartModules() {
  screen::StartThroughScreenKit();
  controls::StartControls();
  controls::StartTextEntry();
}

void DrawFixedParts() {
  screen::TextScreen& main = screen::MainScreen.Get();
  main.Clear(0x0F, ' ');
  screen::MainColourScheme->SetSchemeColours(0x1F, 0x17, 0x1E, 0x1E);
  screen::MainShadowStyle->SetShadow(screen::ShadowLowerRight, 0x07, ' ');
  main.DrawShadowedBox(5, 1, 75, 3, 0x1B, screen::DoubleTopFrame);
  main.WriteBetween(5, 75, 2, 0x1E, TitleLine());
}

void WriteClosingNotice() {
  runtime::console::Clear();
  for (uint8_t line = 1; line <= ClosingNoticeLines; ++line)
    runtime::console::WriteLine(ClosingNoticeLine(line));
  runtime::Delay(ClosingPauseMs);
  runtime::console::WriteLine();
}

}  // namespace

void KelvorinMain() {
  StartModules();
  DrawFixedParts();
  BuildControls();
  screen::MainScreen->WriteCentred(5, 0x0D, BetaMark);
  screen::MainScreen->WriteCentred(25, 0x07, KeyHelp);
  MainLoop();

  DisposeControls();
  input::MainMouse->Hide();
  WriteClosingNotice();
  runtime::Terminate(0);
}

}  // namespace shell
