// libFuzzer's entry for the script parser on any text. There is no printer of events to
// round-trip through, so: a refused text gets a message of bounded length, without a control
// byte, that says where; an accepted one gives no more events than bytes, each with only its own
// fields set and those in range, at strictly increasing positions inside the text; and the text
// twice, on two lines, gives its events twice, the second time one line per line of the text
// further down.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/script/script.h"

namespace {

using script::Event;
using script::EventKind;

// A message quotes at most script::QuotedLimit characters of a word, twice with a hint, each up
// to twelve bytes: a three-byte character shown by its bytes, \xe2\x80\xae.
constexpr size_t MaxMessageBytes = 12 * 2 * script::QuotedLimit + 200;
constexpr uint8_t KnownShiftFlags = 0x0F;

bool HasCell(EventKind kind) {
  return kind == EventKind::Click || kind == EventKind::DoubleClick ||
         kind == EventKind::RightClick || kind == EventKind::Press;
}

bool InRange(const Event& event) {
  if (event.kind > EventKind::Dump) return false;
  bool key = event.kind == EventKind::Key;
  if (key != (event.key.character != 0 || event.key.scanCode != 0)) return false;
  if ((event.key.shiftFlags & ~KnownShiftFlags) != 0 || (!key && event.key.shiftFlags != 0))
    return false;
  if (HasCell(event.kind)) {
    if (event.column < 1 || event.column > script::MaxColumn || event.row < 1 ||
        event.row > script::MaxRow)
      return false;
  } else if (event.column != 0 || event.row != 0) {
    return false;
  }
  if (event.kind != EventKind::Wait && event.waitMs != 0) return false;
  return event.waitMs <= script::MaxWaitMs;
}

bool Before(script::SourcePosition a, script::SourcePosition b) {
  return a.line < b.line || (a.line == b.line && a.column < b.column);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  script::Result<std::vector<Event>> parsed = script::ParseScript(text);
  if (!parsed.ok()) {
    if (!parsed.error.starts_with("line ") || parsed.error.size() > MaxMessageBytes)
      __builtin_trap();
    // Nothing of the text that a terminal would act on reaches it.
    for (char c : parsed.error)
      if (uint8_t(c) < 0x20 || uint8_t(c) == 0x7F) __builtin_trap();
    return 0;
  }
  const std::vector<Event>& events = parsed.value;
  uint32_t lines = 1;
  for (char c : text)
    lines += c == '\n';
  if (events.size() > size) __builtin_trap();
  for (size_t i = 0; i < events.size(); ++i) {
    const Event& event = events[i];
    if (!InRange(event) || event.at.line > lines || event.at.column < 1 || event.at.column > size ||
        (i > 0 && !Before(events[i - 1].at, event.at)))
      __builtin_trap();
  }

  std::string twice = std::string(text) + "\n" + std::string(text);
  script::Result<std::vector<Event>> again = script::ParseScript(twice);
  if (!again.ok() || again.value.size() != 2 * events.size()) __builtin_trap();
  for (size_t i = 0; i < events.size(); ++i) {
    Event moved = events[i];
    moved.at.line += lines;
    if (again.value[i] != events[i] || again.value[events.size() + i] != moved) __builtin_trap();
  }
  return 0;
}
