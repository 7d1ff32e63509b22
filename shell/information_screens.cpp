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
#include "shell/advert_image.h"
#include "shell/crunched_image.h"
#include "shell/product_settings.h"
#include "shell/saved_screen.h"
#include "text/cp866_literal.h"
#include "text/packed_texts.h"
#include "text/short_string.h"

namespace shell {

namespace {

constexpr screen::CellAttr AboutColours = 0x30;  // black on cyan
constexpr uint8_t AboutLeft = 20;
constexpr uint8_t AboutTop = 8;
constexpr uint8_t AboutRight = 59;
constexpr uint8_t AboutBottom = 22;
constexpr uint8_t AboutFirstRow = 10;

constexpr auto ProductLine = "MIRAVELT - SHELL (R)"_cp866;
constexpr auto VersionLine = "Version 3.5 beta"_cp866;
constexpr auto MakerLine = "Tallmere Corporation"_cp866;
// The degree signs (F8h) stand for the raised zeros of 10:00 and 23:00.
constexpr auto HoursLine = " time: 10°°-23°°"_cp866;

constexpr auto PhoneLine = [] {
  text::ShortString<40> line("Phone: "_cp866);
  line.Append(MakerPhone);
  return line;
}();

// Rows 10 to 20 of the box, each centred on the screen; an empty row writes nothing.
constexpr text::ShortString<AboutRight - AboutLeft - 1> AboutLines[] = {
    ProductLine,   // 10
    VersionLine,   // 11
    {},            // 12
    RightsNotice,  // 13
    {},            // 14
    MakerLine,     // 15
    {},            // 16
    AuthorCredit,  // 17
    {},            // 18
    PhoneLine,     // 19
    HoursLine,     // 20
};
constexpr auto PackedAboutLines = text::Pack<AboutLines>();
constexpr uint8_t AboutLastRow = AboutFirstRow + sizeof AboutLines / sizeof AboutLines[0] - 1;

constexpr pc::FarPtr ColourTextPage = pc::MakeFar(pc::ColourVideoSegment, 0);

}  // namespace

void AboutAction() {
  SaveScreen();
  screen::TextScreen& display = *screen::MainScreen;
  display.DrawShadowedBox(AboutLeft, AboutTop, AboutRight, AboutBottom, AboutColours,
                          screen::SingleFrame);
  text::PackedReader lines(PackedAboutLines);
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
  void* image = runtime::Allocate(AdvertImageBytes);
  pc::FarPtr imageAddress = pc::FarAddressOf(image);
  pc::CopyToFar(AdvertImage, imageAddress, AdvertImageBytes);
  DecodeCrunched(imageAddress, ColourTextPage, AdvertImageBytes);
  runtime::Release(image, AdvertImageBytes);
}

}  // namespace shell
