/*
 * After drawing its box once, the code loops over key reads, writing one line for each and reusing
 * the rows in a ring; the loop is left only by terminating.
 */
#include "tests/dosbox/programs/key_draw.h"

#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/key_read.h"
#include "runtime/termination.h"
#include "screen/screen_kit.h"
#include "tests/dosbox/programs/demo_scene.h"
#include "text/cp866_literal.h"

namespace dos_test {

namespace {

using text::operator""_cp866;

constexpr uint8_t Esc = 27;
constexpr uint8_t FirstRow = 3;
constexpr uint8_t LastRow = 20;

// The high nibble goes first and both digits are kept, so 27 gives "1B" and 0 gives "00".
text::ShortString<2> Hex(uint8_t value) {
  constexpr char digits[] = "0123456789ABCDEF";
  text::ShortString<2> result;
  result.Append(uint8_t(digits[value >> 4]));
  result.Append(uint8_t(digits[value & 15]));
  return result;
}

}  // namespace

void RunKeyDraw() {
  screen::StartThroughScreenKit();
  screen::TextScreen& main = screen::MainScreen.Get();
  main.Clear(0x17, ' ');
  main.DrawShadowedBox(20, 2, 60, 21, 0x1F, 2);
  main.WriteCentred(1, 0x1E, "Клавиши: Esc - выход"_cp866);
  uint8_t row = FirstRow;
  for (;;) {
    main.MoveCursorTo(22, row);
    uint8_t key = runtime::ReadKey();
    // A first code of 0 announces a second one, which must be taken here or the next pass would
    // show it as a separate key.
    uint8_t scan = key == 0 ? runtime::ReadKey() : 0;
    text::String line = "код "_cp866;
    line.Append(Hex(key));
    line.Append(" "_cp866);
    line.Append(Hex(scan));
    line.Append(" флаги "_cp866);
    // The flags are sampled after the read, so they show the state now, not at the keypress.
    line.Append(Hex(pc::PeekByte(pc::BiosDataArea + pc::BiosShiftFlags)));
    main.WriteAt(22, row, 0x1F, line);
    // Tested after the line is written, so Esc itself appears on the last screen.
    if (key == Esc) runtime::Terminate(3);
    // After row 20 comes row 3; lines have equal length, so a new one fully covers the old.
    row = row == LastRow ? FirstRow : uint8_t(row + 1);
  }
}

}  // namespace dos_test
