/*
 * Paints a fixed picture on the main text screen, later shapes over the cleared background, then
 * saves the display, wipes it and puts it back. What stays visible is therefore the restored copy,
 * not the first drawing. All positions and colours are constants, so two runs can be compared.
 */
#include "tests/dosbox/programs/demo_scene.h"

#include "screen/screen_kit.h"
#include "text/cp866_literal.h"

namespace demo {

namespace {

using text::operator""_cp866;

constexpr screen::CellAttr WhiteOnBlue = 0x1F;
constexpr screen::CellAttr YellowOnBlue = 0x1E;
constexpr screen::CellAttr BlackOnCyan = 0x30;
constexpr screen::CellAttr GreyOnBlue = 0x17;
constexpr uint8_t MediumShade = 0xB1;  // ▒
constexpr uint8_t FullBlockStyle = 219;

}  // namespace

void DrawScene() {
  screen::TextScreen& main = screen::MainScreen.Get();
  main.Clear(GreyOnBlue, MediumShade);
  main.DrawFramedBox(1, 1, 80, 3, WhiteOnBlue, YellowOnBlue, WhiteOnBlue, screen::TitleBarFrame,
                     true, "Kelvorin: демонстрация экрана"_cp866);
  for (uint8_t style = screen::BlankFrame; style <= screen::SingleTopLeftFrame; ++style) {
    // Boxes are 11 columns wide and start 13 apart: style 1 covers columns 16 to 26, style 2
    // starts at 29. A style above 5 would pass column 80.
    uint8_t left = uint8_t(3 + style * 13);
    main.DrawShadowedBox(left, 6, uint8_t(left + 10), 10, BlackOnCyan, style);
    main.WriteBetween(left, uint8_t(left + 10), 8, BlackOnCyan, "стиль"_cp866);
  }
  main.DrawShadowedBox(10, 13, 60, 21, WhiteOnBlue, FullBlockStyle);
  main.WriteHighlighted(13, 15, YellowOnBlue, WhiteOnBlue, "~F1~ помощь  ~Tab~ дальше"_cp866);
  main.WriteCentred(17, WhiteOnBlue, "Центр"_cp866);
  main.WriteRight(56, 19, WhiteOnBlue, "справа"_cp866);
  main.DrawScrollBar(58, 14, 20, WhiteOnBlue, 50, 100);

  // What an action of the shell does: save, cover, put back.
  screen::TextScreen saved;
  saved.SaveDisplay();
  main.Clear(0x07, ' ');
  saved.ShowOnDisplay();
  main.MoveCursorTo(1, 25);
}

}  // namespace demo
