#include "shell/scan_options.h"

#include "launcher/captured_run.h"
#include "text/cp866_literal.h"
#include "text/packed_texts.h"

namespace shell {

namespace {

using text::operator""_cp866;

// A list text is its description, spaces up to column 57 and its switch: "~(/F)~".
constexpr uint8_t DescriptionWidth = 57;
constexpr auto SwitchLead = "~(/"_cp866;
constexpr auto SwitchTail = ")~"_cp866;
static_assert(DescriptionWidth + SwitchLead.Length() + 1 + SwitchTail.Length() ==
              OptionTextLength);

constexpr text::ShortString<DescriptionWidth> Descriptions[OptionCount] = {
    "Исправлять зараженные программы и стирать испорченные"_cp866,
    "Проверять все файлы подряд (не только COM, EXE и SYS)"_cp866,
    "Медленная работа для поиска испорченных вирусов"_cp866,
    "Стирать все файлы с нарушениями в структуре вируса"_cp866,
    "Спрашивать разрешение на удаление испорченных вирусов"_cp866,
    "Load cyrillic tetters (EGA or VGA)"_cp866,
    "\"MAIN\" cyrillic coding"_cp866,
    "Give Miravelt report in another language"_cp866,
    "Работа с платой Sheriff"_cp866,
    "Не предлагать обработку следующей дискеты"_cp866,
};
constexpr auto PackedDescriptions = text::Pack<Descriptions>();

// In capitals, as the list shows them.
constexpr uint8_t SwitchLetters[OptionCount] = {'F', 'G', 'S', 'X', 'Q', 'E', 'M', 'L', 'Z', 'B'};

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
  text.Append(SwitchLetters[option - 1]);
  text.Append(SwitchTail);
  return text;
}

text::String BuildScanCommand(const ScanInputs& inputs) {
  text::String command = ProgramPart;
  command.Append(inputs.driveText);
  command.Append(ReportSwitch);
  for (uint8_t option : CommandOrder) {
    if (!inputs.options[option - 1]) continue;
    command.Append('/');
    command.Append(uint8_t(SwitchLetters[option - 1] - 'A' + 'a'));
  }
  command.Append(inputs.serialText);
  return command;
}

void RunScan(const ScanInputs& inputs) {
  launcher::RunCaptured(BuildScanCommand(inputs), true, ScannerLeft, ScannerTop, ScannerRight,
                        ScannerBottom, ScannerColour);
}

}  // namespace shell
