// INT 21h 29h, parse a file name into an FCB:
//   AL     bit 0: skip one leading separator (":.;,=+") after the leading blanks
//   DS:SI  the text; ES:DI the FCB
//   -> the FCB's drive (0 none given, 1 A:, 2 B:, ...), its name and extension in upper case and
//      blank-padded, "*" filling the rest of its field with "?"; DS:SI just past the name parsed;
//      AL 00h no wildcards, 01h wildcards, FFh the drive given does not exist
// Blanks (space, tab) before the name are always skipped. A name ends at a blank, a control
// character or one of the terminators below; the characters beyond the eighth of a name or the
// third of an extension are passed over. Bits 1 to 3 of AL (keep the FCB's drive, name or
// extension when the text has none) are not used by the program and not emulated: a call with
// one of them set is refused as unemulated, since it would get the three fields written. The
// FCB's bytes after the extension are left alone.
#include <cstring>
#include <string_view>

#include "platform/emulated/dos.h"
#include "platform/emulated/dos_structures.h"
#include "platform/emulated/machine.h"

namespace emulated {

namespace {

constexpr uint8_t SkipSeparator = 0x01;
constexpr uint8_t KeepFields = 0x0E;  // keep the drive (bit 1), name (2), extension (3)
constexpr uint8_t NoWildcards = 0x00;
constexpr uint8_t Wildcards = 0x01;
constexpr uint8_t NoSuchDrive = 0xFF;
constexpr std::string_view Separators = ":.;,=+";
constexpr std::string_view Terminators = ".\"/\\[]:|<>+=;,";
// The emulated PC's drives: two floppy drives and the hard disk.
constexpr char LastDrive = 'C';

char UpperCase(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool EndsName(char c) {
  return uint8_t(c) <= ' ' || Terminators.find(c) != std::string_view::npos;
}

// The text from DS:SI, read a character at a time as the parse moves on.
class TextReader {
 public:
  TextReader(const Memory& memory, pc::FarPtr at) : memory_(memory), at_(at) {}
  char Peek(uint16_t ahead = 0) const { return char(memory_.Byte(at_ + ahead)); }
  void Skip(uint16_t count = 1) { at_ = at_ + count; }
  pc::FarPtr at() const { return at_; }

 private:
  const Memory& memory_;
  pc::FarPtr at_;
};

// Fills `field` from the text up to the end of the name; answers whether it held wildcards.
bool ParseField(TextReader& text, char* field, size_t width) {
  bool wildcards = false;
  for (size_t i = 0; !EndsName(text.Peek()); text.Skip()) {
    char c = text.Peek();
    if (i >= width) continue;
    if (c == '*') {
      std::memset(field + i, '?', width - i);
      i = width;
    } else {
      field[i++] = UpperCase(c);
    }
    wildcards = wildcards || c == '*' || c == '?';
  }
  return wildcards;
}

}  // namespace

void DosParseFileName(Machine& machine, pc::Regs& regs) {
  if (regs.AL() & KeepFields) DosNotEmulated(regs);
  TextReader text(machine.memory(), pc::MakeFar(regs.ds, regs.si));
  while (IsBlank(text.Peek()))
    text.Skip();
  if ((regs.AL() & SkipSeparator) && Separators.find(text.Peek()) != std::string_view::npos) {
    text.Skip();
    while (IsBlank(text.Peek()))
      text.Skip();
  }

  FcbFileName name;
  bool driveExists = true;
  char drive = UpperCase(text.Peek());
  if (text.Peek(1) == ':' && drive >= 'A' && drive <= 'Z') {
    name.drive = uint8_t(drive - 'A' + 1);
    driveExists = drive <= LastDrive;
    text.Skip(2);
  }
  bool wildcards = ParseField(text, name.name, FcbNameBytes);
  if (text.Peek() == '.') {
    text.Skip();
    wildcards = ParseField(text, name.extension, FcbExtensionBytes) || wildcards;
  }

  machine.memory().Store(pc::MakeFar(regs.es, regs.di), name);
  regs.si = text.at().offset;
  regs.SetAL(!driveExists ? NoSuchDrive : wildcards ? Wildcards : NoWildcards);
}

}  // namespace emulated
