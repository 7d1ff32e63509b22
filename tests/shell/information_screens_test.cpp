#include "shell/information_screens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "input/mouse_input.h"
#include "platform/emulated/testing/screen_dump.h"
#include "platform/pc_facts.h"
#include "runtime/console.h"
#include "runtime/heap.h"
#include "runtime/key_read.h"
#include "screen/screen_kit.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/golden_screen.h"
#include "tests/support/test_text.h"

namespace {

using test_support::GlyphsAt;

constexpr uint8_t F10Scan = 0x44;
constexpr uint32_t ColourPage = pc::ColourVideoSegment * 16u;
constexpr uint32_t MonochromePage = pc::MonochromeVideoSegment * 16u;
constexpr uint32_t PageBytes = 4000;

std::filesystem::path GoldenPath(const char* name) {
  return std::filesystem::path(__FILE__).parent_path() / name;
}

std::string ReadGolden(const char* name) {
  std::ifstream in(GoldenPath(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the user left on the screen before the action: every cell differs from its neighbours,
// so that a cell put back in the wrong place shows.
void DrawUsersScreen(emulated::Machine& pc) {
  uint32_t base = pc::Linear(pc.VideoBase());
  for (uint32_t i = 0; i < 2000; ++i)
    pc.memory().SetWord(base + i * 2, uint16_t(((i * 7 + 0x12) & 0x7F) << 8 | (0xB0 + i % 3)));
}

// What an action must put back: the cells of a text page, the cursor's shape, and the heap as it
// was (the copy of the display and anything else it took given back).
struct ScreenState {
  std::vector<uint8_t> cells;
  uint8_t cursorTop, cursorBottom;
  uint32_t freeHeap;

  explicit ScreenState(const emulated::Machine& pc, uint32_t page) {
    const uint8_t* first = pc.memory().At(page);
    cells.assign(first, first + PageBytes);
    cursorTop = pc.cursor().top;
    cursorBottom = pc.cursor().bottom;
    freeHeap = runtime::FreeBytes();
  }
  bool operator==(const ScreenState&) const = default;
};

class InformationScreens : public screen_test::ScreenTest {
 protected:
  using ScreenTest::ScreenTest;

  // Runs `action`, and when it waits for a key, `whileWaiting` looks at the PC and the user
  // presses `character`; a second wait would end the run before the action returns.
  void RunUntilKey(void (*action)(), const std::function<void()>& whileWaiting,
                   uint8_t character = 'x', uint8_t scan = 0x2D) {
    int waits = 0;
    pc.keyboard().SetFeeder([&] {
      if (waits++ > 0) return false;
      whileWaiting();
      pc.keyboard().Push(character, scan);
      return true;
    });
    bool returned = false;
    pc.Run([&] {
      action();
      returned = true;
    });
    pc.keyboard().SetFeeder(nullptr);
    EXPECT_TRUE(returned);
    EXPECT_EQ(waits, 1);
    EXPECT_FALSE(runtime::KeyPressed()) << "the key was read";
  }
};

// The golden screen shows the box and its shadow over a screen of shaded blocks in light grey on
// blue, whose colours the shadow turns to light grey on black.
TEST_F(InformationScreens, TheAboutBoxOverTheScreenUntilAKey) {
  screen::MainScreen->Clear(0x17, 0xB1);
  input::MainMouse->Show();
  ScreenState before(pc, ColourPage);
  std::string shown;
  bool pointerShown = false;
  RunUntilKey(shell::AboutAction, [&] {
    shown = emulated::testing::DumpScreen(pc);
    pointerShown = pc.mouse().PointerShown();
  });
  // In the golden form of tests/support/golden_screen.h; KELVORIN_UPDATE_GOLDEN=1 writes it anew.
  shown = test_support::GoldenScreenText(shown);
  if (std::getenv("KELVORIN_UPDATE_GOLDEN"))
    std::ofstream(GoldenPath("about_box.txt"), std::ios::binary) << shown;
  if (shown != ReadGolden("about_box.txt")) {
    std::ofstream(testing::TempDir() + "about_box.txt") << shown;
    ADD_FAILURE() << "not the screen of about_box.txt; what was shown is in " << testing::TempDir()
                  << "about_box.txt";
  }
  EXPECT_TRUE(pointerShown) << "the pointer stays as it was";
  EXPECT_TRUE(ScreenState(pc, ColourPage) == before) << "the screen and heap put back";
  EXPECT_TRUE(pc.mouse().PointerShown());
}

TEST_F(InformationScreens, TheAdvertisementWithThePointerHiddenUntilAKey) {
  DrawUsersScreen(pc);
  input::MainMouse->Show();
  ScreenState before(pc, ColourPage);
  bool pointerShown = true;
  std::string corners;
  RunUntilKey(shell::AdvertisementAction, [&] {
    pointerShown = pc.mouse().PointerShown();
    corners = GlyphsAt(pc, 1, 1, 1) + GlyphsAt(pc, 80, 24, 1) + GlyphsAt(pc, 80, 25, 1);
  });
  EXPECT_FALSE(pointerShown);
  EXPECT_EQ(corners, "┌┘.");
  EXPECT_TRUE(ScreenState(pc, ColourPage) == before) << "the screen and heap put back";
  EXPECT_TRUE(pc.mouse().PointerShown());
}

struct ActionCase {
  const char* name;
  void (*action)();
};

class ExtendedKey : public screen_test::ScreenTest,
                    public testing::WithParamInterface<ActionCase> {};

// The second code of the key stays pending in the run-time's console input, so the next screen
// of the kind ends without a key of its own; then nothing is pending.
TEST_P(ExtendedKey, EndsTheScreenAndItsSecondCodeTheNextOne) {
  DrawUsersScreen(pc);
  ScreenState before(pc, ColourPage);
  pc.keyboard().Push(0, F10Scan);
  pc.keyboard().SetFeeder([] { return false; });
  int ended = 0;
  bool pendingBetween = false;
  pc.Run([&] {
    GetParam().action();
    ++ended;
    pendingBetween = runtime::KeyPressed();
    GetParam().action();
    ++ended;
  });
  pc.keyboard().SetFeeder(nullptr);
  EXPECT_EQ(ended, 2);
  EXPECT_TRUE(pendingBetween);
  EXPECT_FALSE(runtime::KeyPressed());
  EXPECT_TRUE(ScreenState(pc, ColourPage) == before);
}

INSTANTIATE_TEST_SUITE_P(Screens, ExtendedKey,
                         testing::Values(ActionCase{"About", shell::AboutAction},
                                         ActionCase{"Advertisement", shell::AdvertisementAction}),
                         [](const auto& info) { return std::string(info.param.name); });

class OnAMonochromeAdapter : public InformationScreens {
 protected:
  OnAMonochromeAdapter() : InformationScreens(emulated::Profile::Mda()) {}
};

// The image goes to the colour text buffer, which nothing shows: the user sees the cleared
// screen until the key.
TEST_F(OnAMonochromeAdapter, TheAdvertisementGoesToTheColourBuffer) {
  ASSERT_EQ(pc::Linear(pc.VideoBase()), MonochromePage);
  DrawUsersScreen(pc);
  ScreenState before(pc, MonochromePage);
  std::vector<uint8_t> shown;
  std::vector<uint8_t> colourPage;
  RunUntilKey(shell::AdvertisementAction, [&] {
    shown = ScreenState(pc, MonochromePage).cells;
    colourPage = ScreenState(pc, ColourPage).cells;
  });
  const uint8_t blank[2] = {' ', runtime::console::TextColour()};
  for (size_t i = 0; i < shown.size(); ++i)
    ASSERT_EQ(shown[i], blank[i % 2]) << "byte " << i;
  EXPECT_EQ(colourPage[0], 0xDA);
  EXPECT_EQ(colourPage[1], 0x1B);
  EXPECT_EQ(colourPage[PageBytes - 2], '.');
  EXPECT_EQ(colourPage[PageBytes - 1], 0x07);
  EXPECT_TRUE(ScreenState(pc, MonochromePage) == before);
}

}  // namespace
