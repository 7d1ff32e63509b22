// libFuzzer's entry for the terminal input decoder. The first byte chooses where the input is
// cut between Feed calls; the decoder must give the same events as for the input fed whole, no
// more events than bytes, and nothing pending after a time-out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/terminal/terminal_input.h"

namespace {

using terminal::TerminalEvent;
using terminal::TerminalInputDecoder;

std::vector<TerminalEvent> FedInCuts(std::span<const uint8_t> bytes, size_t cutLength) {
  TerminalInputDecoder decoder;
  std::vector<TerminalEvent> events;
  for (size_t at = 0; at < bytes.size(); at += cutLength) {
    decoder.Feed(bytes.subspan(at, std::min(cutLength, bytes.size() - at)));
    for (const TerminalEvent& event : decoder.Take())
      events.push_back(event);
  }
  return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t cutLength = data[0] % 8 + 1;
  std::span<const uint8_t> bytes(data + 1, size - 1);

  TerminalInputDecoder whole;
  whole.Feed(bytes);
  std::vector<TerminalEvent> events = whole.Take();
  if (events.size() > bytes.size() || FedInCuts(bytes, cutLength) != events) __builtin_trap();
  whole.TimedOut();
  if (whole.Pending() || whole.Take().size() > 1) __builtin_trap();
  return 0;
}
