// libFuzzer's entry for the whole program under a user's keys, clicks and waits, played by
// script::ScriptPlayer on an emulated PC with the stand-in scanner on the drive, so that About,
// the advertisement, the drive list and Check are all within reach. Each byte is an event:
//
//   00h..BFh    a key of Keys
//   C0h..EFh    a click, a double click or a right click at the cell of the next two bytes
//   F0h..FFh    a wait of the next byte times 10 ms
//
// Whenever the program waits for input, its screen must be one of its own
// (tests/support/known_screens.h), and at the dialog the heap's free space that of the first
// wait there. After the events, whatever screen is up is closed until the dialog shows, so that
// the run ends with the heap checked; a program that ended shows its closing notice, with exit
// code 0. A hang is libFuzzer's time-out.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/emulated/testing/stand_in_scanner.h"
#include "runtime/heap.h"
#include "shell/program.h"
#include "tests/support/known_screens.h"
#include "tools/script/script.h"
#include "tools/script/script_player.h"

namespace {

using test_support::KnownScreen;

constexpr const char* Keys[] = {
    "Tab", "S-Tab", "Enter", "Esc", "Space", "Up",   "Down", "Left", "Right", "Home",
    "End", "PgUp",  "PgDn",  "Ins", "Del",   "Bksp", "F1",   "F10",  "A-D",   "C-Right",
    "0",   "1",     "5",     "9",   "x",     "Z",    "!",    "-",
};
constexpr const char* Clicks[] = {"click", "dclick", "rclick", "tap"};
// Events beyond these are not played: a run stays short.
constexpr size_t MaxEvents = 64;
// No screen opens over another, and one key closes each: any key of one code About and the
// advertisement, Esc the drive list.
constexpr int MaxClosings = 1;

std::string ScriptOf(const uint8_t* data, size_t size) {
  std::string text = "dump";
  size_t events = 0;
  for (size_t i = 0; i < size && events < MaxEvents; ++i, ++events) {
    uint8_t b = data[i];
    if (b < 0xC0) {
      text += std::string(" ") + Keys[b % std::size(Keys)];
    } else if (b < 0xF0) {
      if (i + 2 >= size) break;
      text += std::string(" ") + Clicks[b % std::size(Clicks)] + " " +
              std::to_string(1 + data[i + 1] % 80) + "," + std::to_string(1 + data[i + 2] % 25);
      i += 2;
    } else {
      if (i + 1 >= size) break;
      text += " wait " + std::to_string(data[++i] * 10);
    }
    text += " dump";
  }
  return text;
}

script::Event KeyEvent(const char* name) {
  script::Event event;
  event.kind = script::EventKind::Key;
  event.key = *emulated::KeystrokeOfName(name);
  return event;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const test_support::KnownScreens known;
  script::Result<std::vector<script::Event>> events = script::ParseScript(ScriptOf(data, size));
  if (!events.ok()) __builtin_trap();
  size_t dumpsLeft = 0;
  for (const script::Event& event : events.value)
    dumpsLeft += event.kind == script::EventKind::Dump;

  emulated::Machine pc;
  emulated::testing::InstallStandInScanner(pc, "Files checked: 1, infected: 0\r\n");
  std::optional<uint32_t> dialogFreeBytes;
  int closings = 0;
  bool closed = false;
  script::ScriptPlayer player(pc, [&] {
    KnownScreen shown = known.Of(pc);
    if (shown == KnownScreen::Dialog) {
      if (!dialogFreeBytes) dialogFreeBytes = runtime::FreeBytes();
      if (runtime::FreeBytes() != *dialogFreeBytes) __builtin_trap();
    } else if (shown == KnownScreen::None || shown == KnownScreen::ClosingNotice) {
      __builtin_trap();
    }
    if (--dumpsLeft > 0) return;
    if (shown == KnownScreen::Dialog) {
      closed = true;
      return;
    }
    if (++closings > MaxClosings) __builtin_trap();
    player.Play(KeyEvent(shown == KnownScreen::DriveList ? "Esc" : "x"));
    player.Play(script::Event{});  // a dump
    ++dumpsLeft;
  });
  player.Play(events.value);
  emulated::RunResult run = pc.Run([] { shell::KelvorinMain(); });

  if (run.ended && (run.exitCode != 0 || known.Of(pc) != KnownScreen::ClosingNotice))
    __builtin_trap();
  if (!run.ended && !closed) __builtin_trap();
  return 0;
}
