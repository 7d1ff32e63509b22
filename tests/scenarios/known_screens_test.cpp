// The frames that tell the program's screens apart (tests/support/known_screens.h), which the
// fuzzer of the main dialog holds every screen to: a screen is known whatever the user ticked,
// typed, chose or highlighted in it, and unknown when one frame cell is wrong or too many.
#include "tests/support/known_screens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/emulated/testing/stand_in_scanner.h"
#include "shell/program.h"
#include "tools/script/script.h"
#include "tools/script/script_player.h"

namespace {

using test_support::KnownScreen;

const test_support::KnownScreens& Known() {
  static const test_support::KnownScreens known;
  return known;
}

using ScreenChange = std::function<void(emulated::Machine&)>;

// The screen at the script's last dump, or as the program left it when it has none, after
// `change`.
KnownScreen ScreenAfter(const std::string& text, const ScreenChange& change = {}) {
  const test_support::KnownScreens& known = Known();
  script::Result<std::vector<script::Event>> events = script::ParseScript(text);
  EXPECT_TRUE(events.ok()) << events.error;
  emulated::Machine pc;
  emulated::testing::InstallStandInScanner(pc, "Files checked: 1, infected: 0\r\n");
  std::optional<KnownScreen> dumped;
  script::ScriptPlayer player(pc, [&] {
    if (change) change(pc);
    dumped = known.Of(pc);
  });
  player.Play(events.value);
  pc.Run([] { shell::KelvorinMain(); });
  if (dumped) return *dumped;
  if (change) change(pc);
  return known.Of(pc);
}

// 1-based, on the colour text page.
ScreenChange SetCell(uint8_t column, uint8_t row, uint8_t character, uint8_t attribute) {
  return [=](emulated::Machine& pc) {
    uint32_t at = pc::Linear(pc.VideoBase()) + ((row - 1) * 80u + (column - 1)) * 2;
    pc.memory().SetByte(at, character);
    pc.memory().SetByte(at + 1, attribute);
  };
}

struct ScreenCase {
  const char* name;
  const char* script;
  KnownScreen screen;
  friend void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }
};

class KnownScreensOf : public testing::TestWithParam<ScreenCase> {};

TEST_P(KnownScreensOf, WhateverTheUserDidInThem) {
  EXPECT_EQ(ScreenAfter(GetParam().script), GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, KnownScreensOf,
    testing::Values(
        ScreenCase{"TheDialogTickedTypedAndFocused", "Space Down Space Tab \"12345\" S-Tab dump",
                   KnownScreen::Dialog},
        ScreenCase{"TheDialogAfterAnAboutBox", "Tab Tab Tab Enter x dump", KnownScreen::Dialog},
        ScreenCase{"TheDialogAfterACheck", "Space Tab Tab Tab Tab Enter dump", KnownScreen::Dialog},
        ScreenCase{"TheDialogWithADriveChosen", "F10 End Enter dump", KnownScreen::Dialog},
        ScreenCase{"TheAboutBoxByClick", "click 33,21 dump", KnownScreen::About},
        ScreenCase{"TheAdvertisement", "Tab Tab Enter dump", KnownScreen::Advertisement},
        // The list lies over the second option's row, ticked here, and has scrolled.
        ScreenCase{"TheDriveListOverTickedOptions",
                   "Space Down Space F10 Down Down Down Down Down Down Down dump",
                   KnownScreen::DriveList},
        ScreenCase{"TheClosingNotice", "Space Esc", KnownScreen::ClosingNotice}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChangeCase {
  const char* name;
  uint8_t column, row, character, attribute;
  friend void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }
};

class OneCellChanged : public testing::TestWithParam<ChangeCase> {};

TEST_P(OneCellChanged, MakesTheDialogUnknown) {
  const ChangeCase& c = GetParam();
  EXPECT_EQ(ScreenAfter("dump", SetCell(c.column, c.row, c.character, c.attribute)),
            KnownScreen::None);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, OneCellChanged,
    testing::Values(ChangeCase{"AFrameCharacter", 40, 7, 0xC4, 0x1B},  // ─ for ═
                    ChangeCase{"AFrameAttribute", 5, 12, 0xBA, 0x1F},  // ║ in another colour
                    ChangeCase{"AFrameInsideTheDialog", 40, 12, 0xDA, 0x1B},  // a stray ┌
                    ChangeCase{"AFrameOutsideTheDialog", 78, 24, 0xC4, 0x07}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
