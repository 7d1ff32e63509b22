// libFuzzer's entry for the decoder of a child's text. The first byte chooses the charset (UTF-8
// or an 8-bit one) and where the input is cut between Decode calls; the text must be the same as
// decoded whole, and the controls that the console acts on (07h 08h 09h 0Ah 0Dh) must be exactly
// those the child wrote, in order: no character of a name may turn into one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal/child_text_decoder.h"
#include "platform/terminal/terminal_charset.h"

namespace {

std::string ActedOn(std::string_view text) {
  std::string controls;
  for (char byte : text)
    if (byte == '\a' || byte == '\b' || byte == '\t' || byte == '\n' || byte == '\r')
      controls += byte;
  return controls;
}

std::string InCuts(const terminal::EightBitCharacters* eightBit, std::string_view bytes,
                   size_t cutLength) {
  terminal::ChildTextDecoder decoder(eightBit);
  std::string text;
  for (size_t at = 0; at < bytes.size(); at += cutLength)
    text += decoder.Decode(bytes.substr(at, std::min(cutLength, bytes.size() - at)));
  return text + decoder.Finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const terminal::TerminalCharset cp1251 = terminal::TerminalCharset::ForCodeset("CP1251");
  static const terminal::TerminalCharset cp437 = terminal::TerminalCharset::ForCodeset("CP437");
  if (size == 0) return 0;
  const terminal::EightBitCharacters* charsets[] = {nullptr, &cp1251.Input(), &cp437.Input()};
  const terminal::EightBitCharacters* eightBit = charsets[data[0] % 3];
  size_t cutLength = data[0] / 3 % 8 + 1;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  terminal::ChildTextDecoder whole(eightBit);
  std::string text = whole.Decode(bytes) + whole.Finish();
  if (InCuts(eightBit, bytes, cutLength) != text) __builtin_trap();
  if (ActedOn(text) != ActedOn(bytes)) __builtin_trap();
  return 0;
}
