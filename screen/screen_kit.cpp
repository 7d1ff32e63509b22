// Start-up of the screen module, after the display detection, the colour scheme and the keyboard
// and mouse module. Nothing is done at shut-down: MainScreen is never destroyed and the two heap
// objects are never released.
#include "screen/screen_kit.h"

#include "input/input_module.h"
#include "runtime/heap.h"
#include "runtime/runtime.h"
#include "screen/colour_scheme.h"
#include "screen/display_info.h"

namespace screen {

runtime::StaticObject<TextScreen> MainScreen;
ScrollBarChars* MainScrollBarChars = nullptr;

namespace {

constexpr uint8_t UpArrow = 0x18;     // ↑
constexpr uint8_t DownArrow = 0x19;   // ↓
constexpr uint8_t LeftArrow = 0x1B;   // ←
constexpr uint8_t RightArrow = 0x1A;  // →
constexpr uint8_t Thumb = 0x08;       // ◘
constexpr uint8_t Track = 0xB0;       // ░

}  // namespace

void StartScreenKit() {
  MainScreen.Construct();
  MainScreen->Setup(0, 0, 0);
  MainScrollBarChars =
      runtime::New<ScrollBarChars>(UpArrow, DownArrow, LeftArrow, RightArrow, Thumb, Track);
  MainShadowStyle = runtime::New<ShadowStyle>();
}

void StartThroughScreenKit() {
  runtime::Start();
  StartDisplayDetection();
  StartColourScheme();
  input::Start();
  StartScreenKit();
}

}  // namespace screen
