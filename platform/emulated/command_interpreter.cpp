/*
 * Takes the command line out of the PSP's tail, cuts it into a program name and the rest, looks
 * the name up among the registered programs and then executes it or prints an error. Everything
 * asked of DOS goes through the INT 21h vector with registers, so strings and the parameter block
 * must first be laid out in guest memory. That layout is fixed offsets in the image area after the
 * PSP, shared by Execute and ReportBadCommand. The memory block is shrunk before anything else,
 * and the exit call comes last on each path.
 */
#include "platform/emulated/command_interpreter.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/emulated/dos_structures.h"
#include "platform/emulated/guest_text.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/program_registry.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

// Function 09h prints up to the "$", which is not itself written.
constexpr std::string_view BadCommand = "Bad command or file name\r\n$";
constexpr std::string_view Blanks = " \t";
// The switch character ends a program's name too, as in DIR/W.
constexpr std::string_view NameEnds = " \t/";
// Bit 0 of AL for function 29h, so the blank that starts a tail does not end the parse at once.
constexpr uint16_t SkipLeadingSeparators = 0x01;
// With its closing zero a path of 127 characters fills 0000h to 007Fh, just short of the tail at
// 0080h.
constexpr uint16_t PathLimit = 127;

// Where the interpreter keeps what it hands to DOS, in the image area after its PSP.
constexpr uint16_t PathOffset = 0x0000;  // ASCIIZ
constexpr uint16_t TailOffset = 0x0080;
constexpr uint16_t ParametersOffset = 0x0100;
constexpr uint16_t MessageOffset = 0x0110;
// The message lies last, so its end bounds the whole layout: 0110h + 27 bytes is 299, which takes
// 19 paragraphs.
static_assert(MessageOffset + BadCommand.size() <= ChildImageParagraphs * 16);

// Works on a copy of the registers and returns it as DOS left it, so a caller can read answers
// such as the SI that 29h moves.
pc::Regs CallDos(Machine& machine, pc::Regs regs) {
  machine.Interrupt(pc::DosServicesVector, regs);
  return regs;
}

// The result is a view into `text`, empty when there are only blanks; the characters must outlive
// it.
std::string_view SkipBlanks(std::string_view text) {
  size_t start = text.find_first_not_of(Blanks);
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// The command after "/C", or nothing.
std::optional<std::string_view> CommandOf(std::string_view tail) {
  tail = SkipBlanks(tail);
  // The blank after the switch is optional: "/CDIR" gives "DIR" as "/C DIR" does. A bare "/C"
  // gives an empty view, not nullopt, so the caller tests for both.
  if (tail.size() < 2 || tail[0] != '/' || (tail[1] != 'C' && tail[1] != 'c')) return {};
  return SkipBlanks(tail.substr(2));
}

// `extension` must be in capitals, as only the name's letters are folded. A name that is nothing
// but the extension does not count.
bool HasExtension(std::string_view extension, std::string_view name) {
  if (name.size() <= extension.size()) return false;
  std::string_view end = name.substr(name.size() - extension.size());
  for (size_t i = 0; i < end.size(); ++i) {
    char c = end[i] >= 'a' && end[i] <= 'z' ? char(end[i] - 'a' + 'A') : end[i];
    if (c != extension[i]) return false;
  }
  return true;
}

// The path to run for the name typed, as the interpreter searches the drive.
std::optional<std::string> Resolve(const ProgramRegistry& programs, std::string_view name) {
  // Only the last part is searched for a dot, so "C:\A.B\FOO" still gets extensions tried. With no
  // separator, npos + 1 wraps to 0 and the whole name is taken.
  std::string_view file = name.substr(name.find_last_of("\\:/") + 1);
  if (file.find('.') == std::string_view::npos) {
    for (std::string_view extension : {".COM", ".EXE"}) {
      std::string path = std::string(name) + std::string(extension);
      if (programs.Find(path) != nullptr) return path;
    }
    return {};
  }
  // Another extension, such as .BAT, is refused even if a program is registered under it.
  bool runnable = HasExtension(".COM", file) || HasExtension(".EXE", file);
  if (runnable && programs.Find(name) != nullptr) return std::string(name);
  return {};
}

// Fills the FCB at `fcb` from the text at `text` and answers where the parse stopped.
pc::FarPtr ParseFileName(Machine& machine, pc::FarPtr text, pc::FarPtr fcb) {
  pc::Regs parsed = CallDos(machine, {.ax = 0x2900 | SkipLeadingSeparators,
                                      .si = text.offset,
                                      .di = fcb.offset,
                                      .ds = text.segment,
                                      .es = fcb.segment});
  return pc::MakeFar(parsed.ds, parsed.si);
}

void Execute(Machine& machine, uint16_t pspSegment, std::string_view path, std::string_view tail) {
  Memory& memory = machine.memory();
  uint16_t image = uint16_t(pspSegment + pc::PspParagraphs);
  pc::FarPtr pathAt = pc::MakeFar(image, PathOffset);
  StoreAsciiz(memory, pathAt, path.substr(0, PathLimit));
  ExecParameterBlock parameters;
  parameters.commandTail = pc::MakeFar(image, TailOffset);
  parameters.firstFcb = pc::MakeFar(pspSegment, pc::PspFirstFcb);
  parameters.secondFcb = pc::MakeFar(pspSegment, pc::PspSecondFcb);
  // The tail must be in guest memory before the parses below, which read it from there.
  StoreCommandTail(memory, parameters.commandTail, tail);
  // The + 1 steps over the tail's count byte. For " A.TXT B.TXT" the first parse stops after A.TXT
  // and the second goes on from there to B.TXT.
  pc::FarPtr rest = ParseFileName(machine, parameters.commandTail + 1, parameters.firstFcb);
  ParseFileName(machine, rest, parameters.secondFcb);
  pc::FarPtr parametersAt = pc::MakeFar(image, ParametersOffset);
  memory.Store(parametersAt, parameters);
  CallDos(machine, {.ax = 0x4B00,
                    .bx = parametersAt.offset,
                    .dx = pathAt.offset,
                    .ds = pathAt.segment,
                    .es = parametersAt.segment});
}

void ReportBadCommand(Machine& machine, uint16_t pspSegment) {
  pc::FarPtr message = pc::MakeFar(uint16_t(pspSegment + pc::PspParagraphs), MessageOffset);
  StoreBytes(machine.memory(), message, BadCommand);
  CallDos(machine, {.ax = 0x0900, .dx = message.offset, .ds = message.segment});
}

// The program's tail as the interpreter hands it on: every run of blanks closed up to one space,
// as DOSBox's interpreter does (a switch right after the name keeps no blank before it).
std::string ProgramTail(std::string_view rest) {
  std::string tail;
  bool blank = false;
  for (char c : rest) {
    if (Blanks.find(c) != std::string_view::npos) {
      blank = true;
      continue;
    }
    // A space is added only once a further character follows, so blanks at the end vanish: "  A
    // B  " becomes " A B".
    if (blank) tail += ' ';
    tail += c;
    blank = false;
  }
  return tail;
}

}  // namespace

void RunCommandInterpreter(Machine& machine, uint16_t pspSegment) {
  // DosExecute needs a free block of at least ChildMinimumParagraphs for the child; with all
  // memory still held here it would answer error 8.
  CallDos(machine, {.ax = 0x4A00, .bx = ChildMinimumParagraphs, .es = pspSegment});
  // `command` and `name` are views into this string, so it has to live until the program has run.
  std::string tail = CommandTailAt(machine.memory(), pc::MakeFar(pspSegment, pc::PspCommandTail));
  std::optional<std::string_view> command = CommandOf(tail);
  if (command && !command->empty()) {
    // With no blank or slash the search gives npos, cut here to the full length. "DIR/W" splits
    // into "DIR" and "/W".
    size_t nameEnd = std::min(command->find_first_of(NameEnds), command->size());
    std::string_view name = command->substr(0, nameEnd);
    std::optional<std::string> path = Resolve(machine.dos().programs, name);
    if (path) {
      Execute(machine, pspSegment, *path, ProgramTail(command->substr(nameEnd)));
    } else {
      ReportBadCommand(machine, pspSegment);
    }
  }
  CallDos(machine, {.ax = 0x4C00});
}

}  // namespace emulated
