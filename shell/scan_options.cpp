/*
 * Rebuilds the list texts and builds the scanner's command from one switch table, so that the
 * switch shown is the switch passed. Options count from 1 and the arrays from 0, hence each "- 1".
 * RunScan hands the finished command to the launcher.
 */
#include "shell/scan_options.h"

#include "launcher/captured_run.h"
#include "shell/shell_texts.h"
#include "text/cp866_literal.h"

namespace shell {

namespace {

using text::operator""_cp866;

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
  text::PackedReader descriptions(MainTexts->optionDescriptions);
  text::TextView description;
  // Texts are read in sequence: option 3 takes three reads and keeps the last.
  for (uint8_t i = 0; i < option; ++i)
    description = descriptions.Next();
  text::String text = description;
  while (text.Length() < DescriptionWidth)
    text.Append(' ');
  text.Append(SwitchLead);
  // For "/f", 66h - 20h gives 46h, "F".
  text.Append(uint8_t(SwitchTexts[option - 1][1] - CapitalOffset));
  text.Append(SwitchTail);
  return text;
}

text::String BuildScanCommand(const ScanInputs& inputs) {
  text::String command = ProgramPart;
  command.Append(inputs.driveText);
  command.Append(ReportSwitch);
  for (uint8_t option : CommandOrder) {
    // Options 1, 9 and 10 with serial 12345 end the command in "/f/b/z12345".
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
