#include "platform/terminal/terminal_input.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/code_page_866.h"
#include "platform/emulated/mouse.h"
#include "platform/emulated/utf8_text.h"
#include "platform/pc_facts.h"

namespace terminal {

namespace {

using emulated::Keystroke;
using emulated::KeystrokeOfCharacter;
using emulated::KeystrokeOfKey;

constexpr uint8_t EscByte = 0x1B;

// What a decoder makes of the bytes at the front of the input.
enum class Outcome : uint8_t {
  Partial,   // a sequence that is not whole yet: wait for more bytes
  Accepted,  // a whole sequence of `length` bytes, giving `event`
  Ignored,   // `length` bytes that give nothing: unknown, malformed or not for the PC
};

struct Decoded {
  Outcome outcome = Outcome::Partial;
  size_t length = 0;
  TerminalEvent event;
};

constexpr Decoded Wait() {
  return {};
}
constexpr Decoded Ignore(size_t length) {
  return {Outcome::Ignored, length, {}};
}
constexpr Decoded Accept(size_t length, TerminalEvent event) {
  return {Outcome::Accepted, length, event};
}
Decoded KeyOr(std::optional<Keystroke> key, size_t length) {
  return key ? Accept(length, {TerminalEventKind::Key, *key, {}}) : Ignore(length);
}

// Control bytes that are keys of their own rather than Ctrl with a letter.
struct ControlKey {
  uint8_t byte;
  std::string_view key;
  uint8_t flags;
};

constexpr ControlKey ControlKeys[] = {
    {0x00, "2", pc::CtrlDown}, {0x08, "Bksp", 0},         {0x09, "Tab", 0},
    {0x0D, "Enter", 0},        {EscByte, "Esc", 0},       {0x1D, "]", pc::CtrlDown},
    {0x1E, "6", pc::CtrlDown}, {0x1F, "-", pc::CtrlDown}, {0x7F, "Bksp", 0},
};

// One byte below 80h as a key, with `heldFlags` (Alt, for Esc before it) added.
Decoded ByteKey(uint8_t byte, uint8_t heldFlags, size_t length) {
  if (byte == CtrlBreakByte) return Accept(length, {TerminalEventKind::CtrlBreak, {}, {}});
  if (byte == SuspendByte) return Accept(length, {TerminalEventKind::Suspend, {}, {}});
  for (const ControlKey& control : ControlKeys) {
    if (control.byte == byte)
      return KeyOr(KeystrokeOfKey(control.key, control.flags | heldFlags), length);
  }
  if (byte >= 0x01 && byte <= 0x1A) {
    return KeyOr(KeystrokeOfCharacter(char('a' + byte - 1), pc::CtrlDown | heldFlags), length);
  }
  return KeyOr(KeystrokeOfCharacter(char(byte), heldFlags), length);
}

// UTF-8 text: one character of code page 866, scan code 0. A byte that cannot continue the
// character drops what came before it and is decoded anew.
Decoded DecodeUtf8(std::span<const uint8_t> bytes) {
  emulated::Utf8Character decoded = emulated::DecodeUtf8(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (decoded.kind == emulated::Utf8Character::Kind::Partial) return Wait();
  if (decoded.kind == emulated::Utf8Character::Kind::Malformed) return Ignore(decoded.length);
  int character = pc::UnicodeToCp866(decoded.codePoint);
  if (character < 0) return Ignore(decoded.length);
  return Accept(decoded.length, {TerminalEventKind::Key, {uint8_t(character), 0, 0}, {}});
}

// The keys of a final byte after CSI or SS3, and of CSI n ~.
struct FinalKey {
  uint8_t final;
  std::string_view key;
  uint8_t flags;
};

constexpr FinalKey FinalKeys[] = {
    {'A', "Up", 0},
    {'B', "Down", 0},
    {'C', "Right", 0},
    {'D', "Left", 0},
    {'H', "Home", 0},
    {'F', "End", 0},
    {'P', "F1", 0},
    {'Q', "F2", 0},
    {'R', "F3", 0},
    {'S', "F4", 0},
    {'Z', "Tab", pc::LeftShiftDown},
};

struct NumberKey {
  uint16_t number;
  std::string_view key;
};

constexpr NumberKey NumberKeys[] = {
    {1, "Home"}, {2, "Ins"}, {3, "Del"}, {4, "End"}, {5, "PgUp"}, {6, "PgDn"},
    {7, "Home"}, {8, "End"}, {11, "F1"}, {12, "F2"}, {13, "F3"},  {14, "F4"},
    {15, "F5"},  {17, "F6"}, {18, "F7"}, {19, "F8"}, {20, "F9"},  {21, "F10"},
};

Decoded FinalByteKey(uint8_t final, uint8_t flags, size_t length) {
  for (const FinalKey& key : FinalKeys) {
    if (key.final == final) return KeyOr(KeystrokeOfKey(key.key, key.flags | flags), length);
  }
  return Ignore(length);
}

// The numeric parameters of a CSI sequence; an empty one is 0, which stands for its default.
struct Parameters {
  static constexpr size_t MaxCount = 4;
  static constexpr uint16_t Saturated = 10000;  // beyond any meaning, and no overflow

  std::array<uint16_t, MaxCount> values{};
  size_t count = 0;

  uint16_t At(size_t i, uint16_t byDefault) const {
    return i < count && values[i] != 0 ? values[i] : byDefault;
  }
};

// "1;5" is {1, 5}. Sub-parameters (':') and private markers inside are nothing we read.
std::optional<Parameters> ParametersOf(std::span<const uint8_t> text) {
  Parameters parameters;
  if (text.empty()) return parameters;
  parameters.count = 1;
  for (uint8_t byte : text) {
    uint16_t& value = parameters.values[parameters.count - 1];
    if (byte >= '0' && byte <= '9') {
      value = uint16_t(std::min<uint32_t>(value * 10u + (byte - '0'), Parameters::Saturated));
    } else if (byte == ';' && parameters.count < Parameters::MaxCount) {
      ++parameters.count;
    } else {
      return std::nullopt;
    }
  }
  return parameters;
}

// xterm's modifier parameter: 1 plus 1 for Shift, 2 for Alt, 4 for Ctrl (8, Meta, is let go).
std::optional<uint8_t> ModifierFlags(uint16_t parameter) {
  if (parameter < 1 || parameter > 16) return std::nullopt;
  unsigned bits = parameter - 1u;
  return uint8_t(((bits & 1) ? pc::LeftShiftDown : 0) | ((bits & 2) ? pc::AltDown : 0) |
                 ((bits & 4) ? pc::CtrlDown : 0));
}

Decoded CsiKey(const Parameters& parameters, uint8_t final, size_t length) {
  if (parameters.count > 2) return Ignore(length);
  std::optional<uint8_t> flags = ModifierFlags(parameters.At(1, 1));
  if (!flags) return Ignore(length);
  if (final != '~') {
    return parameters.At(0, 1) == 1 ? FinalByteKey(final, *flags, length) : Ignore(length);
  }
  for (const NumberKey& key : NumberKeys) {
    if (key.number == parameters.At(0, 0)) return KeyOr(KeystrokeOfKey(key.key, *flags), length);
  }
  return Ignore(length);
}

// CSI < b ; column ; row M (a press or motion) or m (a release). b's low two bits are the
// button (0 left, 1 middle, 2 right, 3 none), +32 motion, +64 the wheel (0 up, 1 down, 2 and 3
// sideways); +4, +8, +16 (Shift, Alt, Ctrl) do not reach the mouse driver. A release names only
// its button, so the buttons held are `buttons`, kept from report to report.
Decoded SgrMouse(const Parameters& parameters, uint8_t final, size_t length, uint8_t& buttons) {
  if ((final != 'M' && final != 'm') || parameters.count != 3) return Ignore(length);
  uint16_t code = parameters.values[0];
  if ((code & (64 | 128)) == 64) {
    // The wheel moves a list as the cursor keys do: a PC mouse driver has no wheel to report.
    if (final != 'M' || (code & 3) > 1) return Ignore(length);
    return KeyOr(KeystrokeOfKey((code & 3) == 0 ? "Up" : "Down", 0), length);
  }
  if (code & 128) return Ignore(length);
  constexpr uint8_t ButtonOfCode[] = {LeftButton, MiddleButton, RightButton, 0};
  uint8_t button = ButtonOfCode[code & 3];
  bool motion = code & 32;
  if (final == 'm') {
    buttons &= button == 0 ? 0 : uint8_t(~button);
  } else if (motion && button == 0) {
    buttons = 0;  // moved with nothing held: a release outside the window was missed
  } else {
    buttons |= button;
  }
  // Cells past the largest display's are its last ones.
  uint16_t column = std::clamp<uint16_t>(parameters.values[1], 1, emulated::MaxMouseColumn);
  uint16_t row = std::clamp<uint16_t>(parameters.values[2], 1, emulated::MaxMouseRow);
  MouseState mouse{uint16_t((column - 1) * PixelsPerCell), uint16_t((row - 1) * PixelsPerCell),
                   buttons};
  return Accept(length, {TerminalEventKind::Mouse, {}, mouse});
}

bool IsParameterByte(uint8_t byte) {
  return byte >= 0x30 && byte <= 0x3F;
}
bool IsIntermediateByte(uint8_t byte) {
  return byte >= 0x20 && byte <= 0x2F;
}
bool IsFinalByte(uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

// A control sequence: ESC [, a private marker (< = > ?) or none, parameter bytes, intermediate
// bytes, one final byte. For example ESC [ 1 ; 5 C (Ctrl+Right): no marker, parameters 1 and
// 5, final C. C is Right; 5 is 1 + 4, Ctrl; so the key table's Ctrl+Right, 00h/74h with the Ctrl
// flag. A byte that belongs nowhere in a sequence ends it unread and is decoded anew.
Decoded DecodeCsi(std::span<const uint8_t> bytes, uint8_t& buttons) {
  size_t i = 2;
  uint8_t marker = 0;
  if (i < bytes.size() && bytes[i] >= '<' && bytes[i] <= '?') marker = bytes[i++];
  size_t parametersStart = i;
  while (i < bytes.size() && IsParameterByte(bytes[i]))
    ++i;
  size_t parametersEnd = i;
  while (i < bytes.size() && IsIntermediateByte(bytes[i]))
    ++i;
  if (i == bytes.size()) return Wait();
  if (!IsFinalByte(bytes[i])) return Ignore(i);
  size_t length = i + 1;
  std::optional<Parameters> parameters =
      ParametersOf(bytes.subspan(parametersStart, parametersEnd - parametersStart));
  if (!parameters || parametersEnd != i) return Ignore(length);
  if (marker == '<') return SgrMouse(*parameters, bytes[i], length, buttons);
  if (marker != 0) return Ignore(length);
  return CsiKey(*parameters, bytes[i], length);
}

// ESC O and one final byte: the cursor keys and F1..F4 of the keypad's application mode.
Decoded DecodeSs3(std::span<const uint8_t> bytes) {
  if (bytes.size() < 3) return Wait();
  if (!IsFinalByte(bytes[2])) return Ignore(2);
  return FinalByteKey(bytes[2], 0, 3);
}

// ESC and what follows it: a control sequence, or Alt with the key of the next byte. A second
// Esc, held down and repeating, makes the first one the Esc key. Alt with a character that a US
// keyboard does not type has no keystroke, so the character comes alone.
Decoded DecodeEscape(std::span<const uint8_t> bytes, uint8_t& buttons) {
  if (bytes.size() < 2) return Wait();
  switch (bytes[1]) {
    case '[':
      return DecodeCsi(bytes, buttons);
    case 'O':
      return DecodeSs3(bytes);
    case EscByte:
      return ByteKey(EscByte, 0, 1);
    default:
      return bytes[1] >= 0x80 ? Ignore(1) : ByteKey(bytes[1], pc::AltDown, 2);
  }
}

// A byte of a charset other than UTF-8: one character of code page 866, scan code 0.
Decoded EightBitCharacter(uint8_t byte, const std::array<int16_t, 128>& cp866OfByte) {
  int16_t character = cp866OfByte[byte - 0x80];
  if (character < 0) return Ignore(1);
  return Accept(1, {TerminalEventKind::Key, {uint8_t(character), 0, 0}, {}});
}

Decoded DecodeFront(std::span<const uint8_t> bytes, uint8_t& buttons) {
  if (bytes[0] == EscByte) return DecodeEscape(bytes, buttons);
  if (bytes[0] >= 0x80) return DecodeUtf8(bytes);
  return ByteKey(bytes[0], 0, 1);
}

}  // namespace

void TerminalInputDecoder::Feed(std::span<const uint8_t> bytes) {
  for (uint8_t byte : bytes)
    Push(byte);
}

void TerminalInputDecoder::TimedOut() {
  skipping_ = false;
  if (partial_.size() == 1 && partial_[0] == EscByte) {
    events_.push_back(ByteKey(EscByte, 0, 1).event);
  }
  partial_.clear();
}

std::vector<TerminalEvent> TerminalInputDecoder::Take() {
  return std::exchange(events_, {});
}

void TerminalInputDecoder::SetEightBitCharacters(const std::array<int16_t, 128>& cp866OfByte) {
  eightBit_ = cp866OfByte;
}

void TerminalInputDecoder::Push(uint8_t byte) {
  if (Skipped(byte)) return;
  partial_.push_back(byte);
  DecodePartial();
}

bool TerminalInputDecoder::Skipped(uint8_t byte) {
  if (!skipping_) return false;
  if (IsParameterByte(byte) || IsIntermediateByte(byte)) return true;
  skipping_ = false;
  return IsFinalByte(byte);
}

// Whatever is whole goes out; what stays is one partial sequence at most. Only a control
// sequence grows past a few bytes; one that has MaxSequenceBytes and is not whole yet would be
// too long, so it is dropped to its end.
void TerminalInputDecoder::DecodePartial() {
  while (!partial_.empty()) {
    Decoded decoded = eightBit_ && partial_[0] >= 0x80 ? EightBitCharacter(partial_[0], *eightBit_)
                                                       : DecodeFront(partial_, buttons_);
    if (decoded.outcome == Outcome::Partial) {
      if (partial_.size() >= MaxSequenceBytes) {
        partial_.clear();
        skipping_ = true;
      }
      return;
    }
    if (decoded.outcome == Outcome::Accepted) events_.push_back(decoded.event);
    partial_.erase(partial_.begin(), partial_.begin() + ptrdiff_t(decoded.length));
  }
}

}  // namespace terminal
