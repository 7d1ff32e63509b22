#include "shell/information_screens.h"

#include <cstdint>

#include "input/mouse_input.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/console.h"
#include "runtime/heap.h"
#include "runtime/key_read.h"
#include "screen/frame_style.h"
#include "screen/screen_kit.h"
#include "shell/crunched_image.h"
#include "shell/saved_screen.h"
#include "shell/shell_texts.h"

namespace shell {

namespace {

constexpr screen::CellAttr AboutColours = 0x30;  // black on cyan
constexpr uint8_t AboutLeft = 20;
constexpr uint8_t AboutTop = 8;
constexpr uint8_t AboutRight = 59;
constexpr uint8_t AboutBottom = 22;
constexpr uint8_t AboutFirstRow = 10;

constexpr uint8_t AboutLastRow = AboutFirstRow + AboutLineCount - 1;

constexpr pc::FarPtr ColourTextPage = pc::MakeFar(pc::ColourVideoSegment, 0);

}  // namespace

void AboutAction() {
  SaveScreen();
  screen::TextScreen& display = *screen::MainScreen;
  display.DrawShadowedBox(AboutLeft, AboutTop, AboutRight, AboutBottom, AboutColours,
                          screen::SingleFrame);
  text::PackedReader lines(MainTexts->aboutLines);
  for (uint8_t row = AboutFirstRow; row <= AboutLastRow; ++row)
    display.WriteCentred(row, AboutColours, lines.Next());
  runtime::ReadKey();
  RestoreScreen();
}

void AdvertisementAction() {
  SaveScreen();
  input::MainMouse->Hide();
  ShowAdvertisement();
  runtime::ReadKey();
  RestoreScreen();
  input::MainMouse->Show();
}

// The image is decoded from a copy on the heap: the decoder reads far memory, and the heap lies
// in the PC's memory on every machine, the emulated one included, where the program's own data
// does not.
void ShowAdvertisement() {
  runtime::console::Clear();
  const uint16_t bytes = MainTexts->advertImageBytes;
  void* image = runtime::Allocate(bytes);
  pc::FarPtr imageAddress = pc::FarAddressOf(image);
  pc::CopyToFar(MainTexts->advertImage, imageAddress, bytes);
  DecodeCrunched(imageAddress, ColourTextPage, bytes);
  runtime::Release(image, bytes);
}

}  // namespace shell
