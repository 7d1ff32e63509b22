#include "shell/scan_options.h"

#include "launcher/captured_run.h"
#include "text/cp866_literal.h"
#include "text/packed_texts.h"

namespace shell {

// Reached only in constant evaluation, for an option text that is not its description, its
// padding and its switch, where a call of a function that is not constexpr stops the build. (Not
// in the anonymous namespace: it is declared and never defined.)
void OptionTextNotRebuildable();

namespace {

using text::operator""_cp866;

// The list texts, as the check list shows them: the part between the tildes in its hot colour,
// the tildes not shown.
constexpr text::ShortString<OptionTextLength> OptionTexts[OptionCount] = {
    "Исправлять зараженные программы и стирать испорченные    ~(/F)~"_cp866,
    "Проверять все файлы подряд (не только COM, EXE и SYS)    ~(/G)~"_cp866,
    "Медленная работа для поиска испорченных вирусов          ~(/S)~"_cp866,
    "Стирать все файлы с нарушениями в структуре вируса       ~(/X)~"_cp866,
    "Спрашивать разрешение на удаление испорченных вирусов    ~(/Q)~"_cp866,
    "Load cyrillic tetters (EGA or VGA)                       ~(/E)~"_cp866,
    "\"MAIN\" cyrillic coding                                   ~(/M)~"_cp866,
    "Give Miravelt report in another language                 ~(/L)~"_cp866,
    "Работа с платой Sheriff                                  ~(/Z)~"_cp866,
    "Не предлагать обработку следующей дискеты                ~(/B)~"_cp866,
};

// The switches of the command, in list order.
constexpr text::ShortString<2> SwitchTexts[OptionCount] = {
    "/f"_cp866, "/g"_cp866, "/s"_cp866, "/x"_cp866, "/q"_cp866,
    "/e"_cp866, "/m"_cp866, "/l"_cp866, "/z"_cp866, "/b"_cp866,
};

// Only the compiler reads OptionTexts. Each is its description, spaces up to column 57, and its
// switch from SwitchTexts in capitals between "~(" and ")~": the program holds the descriptions
// alone, packed, and builds each text again from its description and its switch.
constexpr uint8_t DescriptionWidth = 57;
constexpr auto SwitchLead = "~(/"_cp866;
constexpr auto SwitchTail = ")~"_cp866;
constexpr uint8_t CapitalOffset = 'a' - 'A';

using Description = text::ShortString<DescriptionWidth>;

constexpr Description DescriptionOf(uint8_t option) {
  const text::ShortString<OptionTextLength>& text = OptionTexts[option - 1];
  const text::TextView switchText = SwitchTexts[option - 1];
  if (switchText[0] != SwitchLead.Back()) OptionTextNotRebuildable();
  text::String tail = SwitchLead;
  tail.Append(uint8_t(switchText[1] - CapitalOffset));
  tail.Append(SwitchTail);
  if (text.Length() != OptionTextLength || !(text.Substring(DescriptionWidth) == tail.View()))
    OptionTextNotRebuildable();
  uint8_t length = DescriptionWidth;
  while (length > 0 && text[uint8_t(length - 1)] == ' ')
    --length;
  return text.Substring(0, length);
}

constexpr auto OptionDescriptions = text::MakeTextTable<Description, OptionCount>(
    [](uint8_t i) { return DescriptionOf(uint8_t(i + 1)); });
constexpr auto PackedDescriptions = text::Pack<OptionDescriptions>();

// The order of the switches in the command: "/z" of option 9 comes after "/b" of option 10.
constexpr uint8_t CommandOrder[OptionCount] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 9};

constexpr auto ProgramPart = "MIRAVELT.EXE "_cp866;
constexpr auto ReportSwitch = " /pKELVORIN.RPT"_cp866;

constexpr uint8_t ScannerLeft = 1;
constexpr uint8_t ScannerTop = 1;
constexpr uint8_t ScannerRight = 80;
constexpr uint8_t ScannerBottom = 25;
constexpr uint8_t ScannerColour = 0x56;  // brown on magenta

}  // namespace

text::String OptionText(uint8_t option) {
  text::PackedReader descriptions(PackedDescriptions);
  text::TextView description;
  for (uint8_t i = 0; i < option; ++i)
    description = descriptions.Next();
  text::String text = description;
  while (text.Length() < DescriptionWidth)
    text.Append(' ');
  text.Append(SwitchLead);
  text.Append(uint8_t(SwitchTexts[option - 1][1] - CapitalOffset));
  text.Append(SwitchTail);
  return text;
}

text::String BuildScanCommand(const ScanInputs& inputs) {
  text::String command = ProgramPart;
  command.Append(inputs.driveText);
  command.Append(ReportSwitch);
  for (uint8_t option : CommandOrder) {
    if (inputs.options[option - 1]) command.Append(SwitchTexts[option - 1]);
  }
  command.Append(inputs.serialText);
  return command;
}

void RunScan(const ScanInputs& inputs) {
  launcher::RunCaptured(BuildScanCommand(inputs), true, ScannerLeft, ScannerTop, ScannerRight,
                        ScannerBottom, ScannerColour);
}

}  // namespace shell
