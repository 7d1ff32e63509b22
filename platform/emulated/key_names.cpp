// The keystroke table: per key its code alone and with Shift, Ctrl and Alt, as INT 16h 00h
// returns them (IBM AT BIOS; the cursor keys are the grey keys of an enhanced keyboard, which
// arrive with their plain scan code under Shift and with the AT's codes under Ctrl).
//
// Where that BIOS has no keystroke for a combination (Alt+Tab, Ctrl+1, Alt+Home, Ctrl+Del), the
// key's plain code is given with the modifier's flag held, as a BIOS that reports such keys with
// their plain scan codes would: the program's reader then sees the flag at 0040:0017. Keeping
// every scan code at 84h or below matters under DOSBox, whose function 00h drops higher ones.
#include "platform/emulated/key_names.h"

#include "platform/pc_facts.h"

namespace emulated {

namespace {

struct BiosCode {
  uint8_t character = 0;
  uint8_t scanCode = 0;
};

// No keystroke for the combination: the plain code stands (see above).
constexpr BiosCode None{0, 0};

struct KeyRow {
  std::string_view name;
  BiosCode normal, shift, ctrl, alt;
};

// A letter key: lower and upper case, Ctrl+A = 01h .. Ctrl+Z = 1Ah, Alt with character 0.
constexpr KeyRow Letter(std::string_view name, uint8_t scanCode) {
  uint8_t upper = uint8_t(name[0]);
  return {name,
          {uint8_t(upper + ('a' - 'A')), scanCode},
          {upper, scanCode},
          {uint8_t(upper - 0x40), scanCode},
          {0, scanCode}};
}

// A key that gives character 0 and a scan code of its own per modifier; 0 where there is none.
constexpr KeyRow Extended(std::string_view name, uint8_t normal, uint8_t shift, uint8_t ctrl,
                          uint8_t alt) {
  auto code = [](uint8_t scanCode) { return scanCode == 0 ? None : BiosCode{0, scanCode}; };
  return {name, code(normal), code(shift), code(ctrl), code(alt)};
}

constexpr KeyRow Keys[] = {
    // {name, {AL, AH} alone, with Shift, with Ctrl, with Alt}, in the order of the scan codes
    {"Esc", {0x1B, 0x01}, {0x1B, 0x01}, {0x1B, 0x01}, None},
    {"1", {'1', 0x02}, {'!', 0x02}, None, {0x00, 0x78}},
    {"2", {'2', 0x03}, {'@', 0x03}, {0x00, 0x03}, {0x00, 0x79}},
    {"3", {'3', 0x04}, {'#', 0x04}, None, {0x00, 0x7A}},
    {"4", {'4', 0x05}, {'$', 0x05}, None, {0x00, 0x7B}},
    {"5", {'5', 0x06}, {'%', 0x06}, None, {0x00, 0x7C}},
    {"6", {'6', 0x07}, {'^', 0x07}, {0x1E, 0x07}, {0x00, 0x7D}},
    {"7", {'7', 0x08}, {'&', 0x08}, None, {0x00, 0x7E}},
    {"8", {'8', 0x09}, {'*', 0x09}, None, {0x00, 0x7F}},
    {"9", {'9', 0x0A}, {'(', 0x0A}, None, {0x00, 0x80}},
    {"0", {'0', 0x0B}, {')', 0x0B}, None, {0x00, 0x81}},
    {"-", {'-', 0x0C}, {'_', 0x0C}, {0x1F, 0x0C}, {0x00, 0x82}},
    {"=", {'=', 0x0D}, {'+', 0x0D}, None, {0x00, 0x83}},
    {"Bksp", {0x08, 0x0E}, {0x08, 0x0E}, {0x7F, 0x0E}, None},
    {"Tab", {0x09, 0x0F}, {0x00, 0x0F}, None, None},
    Letter("Q", 0x10),
    Letter("W", 0x11),
    Letter("E", 0x12),
    Letter("R", 0x13),
    Letter("T", 0x14),
    Letter("Y", 0x15),
    Letter("U", 0x16),
    Letter("I", 0x17),
    Letter("O", 0x18),
    Letter("P", 0x19),
    {"[", {'[', 0x1A}, {'{', 0x1A}, {0x1B, 0x1A}, None},
    {"]", {']', 0x1B}, {'}', 0x1B}, {0x1D, 0x1B}, None},
    {"Enter", {0x0D, 0x1C}, {0x0D, 0x1C}, {0x0A, 0x1C}, None},
    Letter("A", 0x1E),
    Letter("S", 0x1F),
    Letter("D", 0x20),
    Letter("F", 0x21),
    Letter("G", 0x22),
    Letter("H", 0x23),
    Letter("J", 0x24),
    Letter("K", 0x25),
    Letter("L", 0x26),
    {";", {';', 0x27}, {':', 0x27}, None, None},
    {"'", {'\'', 0x28}, {'"', 0x28}, None, None},
    {"`", {'`', 0x29}, {'~', 0x29}, None, None},
    {"\\", {'\\', 0x2B}, {'|', 0x2B}, {0x1C, 0x2B}, None},
    Letter("Z", 0x2C),
    Letter("X", 0x2D),
    Letter("C", 0x2E),
    Letter("V", 0x2F),
    Letter("B", 0x30),
    Letter("N", 0x31),
    Letter("M", 0x32),
    {",", {',', 0x33}, {'<', 0x33}, None, None},
    {".", {'.', 0x34}, {'>', 0x34}, None, None},
    {"/", {'/', 0x35}, {'?', 0x35}, None, None},
    {"Space", {' ', 0x39}, {' ', 0x39}, {' ', 0x39}, {' ', 0x39}},
    // Extended(name, scan code alone, with Shift, with Ctrl, with Alt)
    Extended("F1", 0x3B, 0x54, 0x5E, 0x68),
    Extended("F2", 0x3C, 0x55, 0x5F, 0x69),
    Extended("F3", 0x3D, 0x56, 0x60, 0x6A),
    Extended("F4", 0x3E, 0x57, 0x61, 0x6B),
    Extended("F5", 0x3F, 0x58, 0x62, 0x6C),
    Extended("F6", 0x40, 0x59, 0x63, 0x6D),
    Extended("F7", 0x41, 0x5A, 0x64, 0x6E),
    Extended("F8", 0x42, 0x5B, 0x65, 0x6F),
    Extended("F9", 0x43, 0x5C, 0x66, 0x70),
    Extended("F10", 0x44, 0x5D, 0x67, 0x71),
    Extended("Home", 0x47, 0x47, 0x77, 0),
    Extended("Up", 0x48, 0x48, 0, 0),
    Extended("PgUp", 0x49, 0x49, 0x84, 0),
    Extended("Left", 0x4B, 0x4B, 0x73, 0),
    Extended("Right", 0x4D, 0x4D, 0x74, 0),
    Extended("End", 0x4F, 0x4F, 0x75, 0),
    Extended("Down", 0x50, 0x50, 0, 0),
    Extended("PgDn", 0x51, 0x51, 0x76, 0),
    Extended("Ins", 0x52, 0x52, 0, 0),
    Extended("Del", 0x53, 0x53, 0, 0),
};

const KeyRow* RowNamed(std::string_view name) {
  for (const KeyRow& row : Keys) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// The modifier that a prefix "A-", "C-" or "S-" stands for; 0 when `name` does not start with
// one. A lone "A-" is no prefix, and "C--" is Ctrl with the minus key.
uint8_t PrefixFlag(std::string_view name) {
  if (name.size() < 3 || name[1] != '-') return 0;
  switch (name[0]) {
    case 'A':
      return pc::AltDown;
    case 'C':
      return pc::CtrlDown;
    case 'S':
      return pc::LeftShiftDown;
    default:
      return 0;
  }
}

// The BIOS looks at Alt first, then Ctrl, then Shift.
Keystroke Press(const KeyRow& row, uint8_t flags) {
  BiosCode code = (flags & pc::AltDown)         ? row.alt
                  : (flags & pc::CtrlDown)      ? row.ctrl
                  : (flags & pc::LeftShiftDown) ? row.shift
                                                : row.normal;
  if (code.scanCode == None.scanCode) code = row.normal;
  return {code.character, code.scanCode, flags};
}

}  // namespace

std::optional<Keystroke> KeystrokeOfKey(std::string_view key, uint8_t flags) {
  const KeyRow* row = RowNamed(key);
  if (row == nullptr) return std::nullopt;
  return Press(*row, flags);
}

std::optional<Keystroke> KeystrokeOfCharacter(char character, uint8_t heldFlags) {
  if (character < 0x20 || character > 0x7E) return std::nullopt;
  for (const KeyRow& row : Keys) {
    if (row.normal.character == uint8_t(character)) return Press(row, heldFlags);
  }
  for (const KeyRow& row : Keys) {
    if (row.shift.character == uint8_t(character)) return Press(row, pc::LeftShiftDown | heldFlags);
  }
  return std::nullopt;
}

std::optional<Keystroke> KeystrokeOfName(std::string_view name) {
  uint8_t flags = 0;
  for (uint8_t flag = PrefixFlag(name); flag != 0; flag = PrefixFlag(name)) {
    if (flags & flag) return std::nullopt;  // "A-A-D"
    flags |= flag;
    name.remove_prefix(2);
  }
  if (flags == 0 && name.size() == 1) return KeystrokeOfCharacter(name[0]);
  return KeystrokeOfKey(name, flags);
}

}  // namespace emulated
