// The events of kelvorin-sim and of the DOSBox tests, from their text (`-e 'EVENTS'` or a
// script file). Events are separated by spaces or line ends:
//
//   Enter  F10  A-D  C-Right  d  !      a key by name (key_names.h)
//   C-Break                             Ctrl+Break
//   "Привет, C:\DOS"                    typed text: one key per character, no escapes
//   click C,R  dclick C,R  rclick C,R   the mouse at column C, row R (1-based): a left click,
//   press C,R  release                  a double click, a right click; the left button held
//                                       down there, and let go
//   wait MS                             time passing, in milliseconds
//   dump                                a snapshot of the screen
//
// A character of typed text is its code page 866 byte; ASCII comes with the scan code of its key
// on a US keyboard (Shift held where it needs it), any other character with scan code 0. Text
// ends at its closing quote on the same line.
#pragma once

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
