#include "shell/scan_options.h"

#include "launcher/captured_run.h"
#include "text/cp866_literal.h"

namespace shell {

namespace {

using text::operator""_cp866;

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

constexpr text::ShortString<2> SwitchTexts[OptionCount] = {
    "/f"_cp866, "/g"_cp866, "/s"_cp866, "/x"_cp866, "/q"_cp866,
    "/e"_cp866, "/m"_cp866, "/l"_cp866, "/z"_cp866, "/b"_cp866,
};

// The order of the switches in the command: "/z" of option 9 comes after "/b" of option 10.
constexpr uint8_t CommandOrder[OptionCount] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 9};

constexpr auto ProgramPart = "MIRAVELT.EXE "_cp866;
constexpr auto ReportSwitch = " /pKELVORIN.RPT"_cp866;

constexpr uint8_t ScannerLeft = 1;
constexpr uint8_t ScannerTop = 1;
constexpr uint8_t ScannerRight = 80;
constexpr uint8_t ScannerBottom = 25;
constexpr uint8_t ScannerColour = 0x56;  // brown on magenta

constexpr bool AllOptionTextsFull() {
  for (const auto& option : OptionTexts) {
    if (option.Length() != OptionTextLength) return false;
  }
  return true;
}
static_assert(AllOptionTextsFull(), "every list text fills the check list's row");

}  // namespace

text::TextView OptionText(uint8_t option) {
  return OptionTexts[option - 1];
}

text::TextView SwitchText(uint8_t option) {
  return SwitchTexts[option - 1];
}

text::String BuildScanCommand(const ScanInputs& inputs) {
  text::String command = ProgramPart;
  command.Append(inputs.driveText);
  command.Append(ReportSwitch);
  for (uint8_t option : CommandOrder) {
    if (inputs.options[option - 1]) command.Append(SwitchText(option));
  }
  command.Append(inputs.serialText);
  return command;
}

void RunScan(const ScanInputs& inputs) {
  launcher::RunCaptured(BuildScanCommand(inputs), true, ScannerLeft, ScannerTop, ScannerRight,
                        ScannerBottom, ScannerColour);
}

}  // namespace shell
