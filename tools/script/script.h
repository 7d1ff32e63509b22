// The events of kelvorin-sim and of the DOSBox tests, from their text (`-e 'EVENTS'` or a
// script file). Events are separated by spaces or line ends:
//
//   Enter  F10  A-D  C-Right  d  !      a key by name (key_names.h)
//   C-Break                             Ctrl+Break
//   "Привет, C:\DOS"                    typed text: one key per character, no escapes
//   click C,R  dclick C,R  rclick C,R   the mouse at column C, row R (1-based): a left click,
//   tap C,R                             a double click, a right click; a quick tap, let go
//   press C,R  release                  before the program looks again; the left button held
//                                       down there, and let go
//   wait MS                             time passing, in milliseconds
//   dump                                a snapshot of the screen
//
// A character of typed text is its code page 866 byte; ASCII comes with the scan code of its key
// on a US keyboard (Shift held where it needs it), any other character with scan code 0. Text
// ends at its closing quote on the same line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/emulated/key_names.h"
#include "platform/emulated/mouse.h"
#include "tools/script/result.h"

namespace script {

enum class EventKind : uint8_t {
  Key,
  CtrlBreak,
  Click,
  DoubleClick,
  RightClick,
  Tap,
  Press,
  Release,
  Wait,
  Dump,
};

// Where an event starts in its text, 1-based; columns count characters, not bytes.
struct SourcePosition {
  uint32_t line = 1;
  uint32_t column = 1;

  bool operator==(const SourcePosition&) const = default;
};

struct Event {
  EventKind kind = EventKind::Dump;
  emulated::Keystroke key;  // Key
  uint8_t column = 0;       // the mouse events but Release: the cell, 1-based
  uint8_t row = 0;
  uint32_t waitMs = 0;  // Wait
  SourcePosition at;

  bool operator==(const Event&) const = default;
};

// The largest cell that a mouse event may name, that of an 80 x 50 display; and the longest wait.
constexpr uint8_t MaxColumn = emulated::MaxMouseColumn;
constexpr uint8_t MaxRow = emulated::MaxMouseRow;
constexpr uint32_t MaxWaitMs = 3'600'000;

// The events of `text`, or a message that names the first bad event and where it starts:
//   line 2, column 7: unknown key "Fo"
Result<std::vector<Event>> ParseScript(std::string_view text);

// How a mouse event of a script plays, wherever it is played (the emulated PC's player, the
// DOSBox key harness): a second with the hand off the mouse first, more than the slow
// double-click wait and its 200 ms of slack since the last button event, so that the key reader
// takes the press as new; then the press, and the button's changes after it on the clock, all
// inside a 100 ms double-click wait.
constexpr uint64_t MouseRestMs = 1000;
constexpr uint64_t ReleaseAfterMs = 10;
constexpr uint64_t SecondPressAfterMs = 30;
constexpr uint64_t SecondReleaseAfterMs = 40;

// A press holds the left button for the waits that follow it up to its release, which it takes
// too: how long, and how many events it takes of those from `first`, the one after the press.
struct Hold {
  uint64_t ms = 0;
  size_t events = 0;
};
template <typename Events>
Hold HoldFrom(const Events& events, size_t first) {
  Hold hold;
  size_t next = first;
  while (next < events.size() && events[next].kind == EventKind::Wait)
    hold.ms += events[next++].waitMs;
  if (next < events.size() && events[next].kind == EventKind::Release) ++next;
  hold.events = next - first;
  return hold;
}

// The word of the script for an event kind ("click", "C-Break", "key" for a key), for messages.
std::string_view EventWord(EventKind kind);

// "line L, column C: " for messages about an event.
std::string WherePrefix(SourcePosition at);

// `text` in double quotes for a message: at most QuotedLimit characters of it, then "...", so
// that a huge word does not become a huge message. What a terminal would act on is shown by its
// bytes, `\x1b` for ESC, so that a word from a script reaches the terminal as text: the
// characters that the scanners show a name without (C0 and C1 controls, DEL, the line and
// paragraph separators, the bidirectional controls) and bytes that are no valid UTF-8; a
// backslash or a double quote of the text comes with a backslash before it.
constexpr size_t QuotedLimit = 80;
std::string Quoted(std::string_view text);

}  // namespace script
