// The screens that the whole program shows, told apart by their frames: the cells that hold a
// box-drawing character (B3h..DAh), with their attributes. Whatever the user has ticked, typed,
// chosen or highlighted, the frames of a screen stay as drawn, so the frames of every screen the
// program shows are exactly those of one of these, and anything else (a box left behind, a frame
// overdrawn or shifted) is none of them.
//
//   test_support::KnownScreens known;             // before any emulated::Machine exists
//   emulated::Machine pc;
//   ... run the program ...
//   EXPECT_EQ(known.Of(pc), test_support::KnownScreen::Dialog);
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/emulated/machine.h"
#include "shell/program.h"
#include "tools/script/script.h"
#include "tools/script/script_player.h"

namespace test_support {

enum class KnownScreen : uint8_t { None, Dialog, About, Advertisement, DriveList, ClosingNotice };

// The display's frame cells row by row, each as its attribute and character; 0 for a cell
// without a box-drawing character.
using FrameCells = std::vector<uint16_t>;

inline FrameCells FramesOf(const emulated::Machine& pc) {
  FrameCells frames;
  for (uint8_t row = 1; row <= pc.Rows(); ++row) {
    for (uint8_t column = 1; column <= pc.Columns(); ++column) {
      emulated::Cell cell = pc.CellAt(column, row);
      bool frame = cell.character >= 0xB3 && cell.character <= 0xDA;
      frames.push_back(frame ? uint16_t(cell.attribute << 8 | cell.character) : 0);
    }
  }
  return frames;
}

class KnownScreens {
 public:
  // Plays the program to each screen on a PC of its own: none may be installed meanwhile.
  KnownScreens() {
    known_ = {
        {KnownScreen::Dialog, FramesAfter("dump Esc")},
        {KnownScreen::About, FramesAfter("Tab Tab Tab Enter dump")},
        {KnownScreen::Advertisement, FramesAfter("Tab Tab Enter dump")},
        {KnownScreen::DriveList, FramesAfter("F10 dump")},
        {KnownScreen::ClosingNotice, FramesAfter("Esc")},
    };
    for (size_t i = 0; i < known_.size(); ++i) {
      for (size_t j = 0; j < i; ++j) {
        if (known_[i].frames == known_[j].frames)
          throw std::logic_error("two known screens with the same frames");
      }
    }
  }

  KnownScreen Of(const emulated::Machine& pc) const {
    FrameCells frames = FramesOf(pc);
    for (const Known& known : known_) {
      if (known.frames == frames) return known.screen;
    }
    return KnownScreen::None;
  }

 private:
  struct Known {
    KnownScreen screen;
    FrameCells frames;
  };

  // The frames at the script's first dump, or as the program left the screen when it has none.
  static FrameCells FramesAfter(const char* text) {
    script::Result<std::vector<script::Event>> events = script::ParseScript(text);
    if (!events.ok()) throw std::logic_error(events.error);
    emulated::Machine pc;
    std::optional<FrameCells> dumped;
    script::ScriptPlayer player(pc, [&] {
      if (!dumped) dumped = FramesOf(pc);
    });
    player.Play(events.value);
    pc.Run([] { shell::KelvorinMain(); });
    return dumped ? *dumped : FramesOf(pc);
  }

  std::vector<Known> known_;
};

}  // namespace test_support
