/*
 * Lays out a plain-text table as one UTF-8 string: for each switch its Russian description, the
 * English one and its effect on the scanners, then the serial label and key help in both
 * languages. The descriptions are read in sequence while the switch letters and effects are
 * indexed, so all of them must keep one option order.
 */
#include "programs/kelvorin/dialog_texts.h"

#include <cstdint>

#include "platform/emulated/utf8_text.h"
#include "shell/english/english_texts.h"
#include "shell/scan_options.h"
#include "shell/shell_texts.h"

namespace kelvorin {

namespace {

// What each scanner does with the switch of option 1..10, in list order.
constexpr const char* SwitchEffects[shell::OptionCount] = {
    "miravelt: names what it would cure; miravelt-clamav: to the quarantine",
    "miravelt: always every file; miravelt-clamav: every file, not only programs",
    "miravelt: lists slowly; miravelt-clamav: heuristics, broken executables too",
    "miravelt: accepted; miravelt-clamav: infected files to the quarantine",
    "miravelt: accepted; miravelt-clamav: asks before each move (with /F or /X)",
    "both: accepted, changes nothing",
    "both: accepted, changes nothing",
    "both: accepted, changes nothing",
    "both: accepted, with the serial digits after it",
    "both: no next-diskette question at the end",
};

// Converts one character at a time from code page 866, appending its UTF-8 form, so the result can
// hold more bytes than text.length.
std::string Utf8(text::TextView text) {
  std::string utf8;
  for (uint8_t i = 0; i < text.length; ++i)
    emulated::AppendCp866AsUtf8(utf8, text[i]);
  return utf8;
}

}  // namespace

std::string DialogTextsTable() {
  using shell::EnglishTexts;
  using shell::RussianTexts;
  std::string table =
      "The dialog's texts in Russian, in English (as --english shows them) and what each\n"
      "switch does:\n";
  // The readers take no index: each must advance exactly once per pass, or the later descriptions
  // land beside the wrong switch.
  text::PackedReader russian(RussianTexts.optionDescriptions);
  text::PackedReader english(EnglishTexts.optionDescriptions);
  for (uint8_t option = 0; option < shell::OptionCount; ++option) {
    // Index 1 passes over the text's first character; the table writes its own slash.
    const char letter = char(shell::SwitchTexts[option][1] - shell::CapitalOffset);
    table += std::string("  /") + letter + "  " + Utf8(russian.Next()) + "\n";
    table += "      " + Utf8(english.Next()) + "\n";
    table += std::string("      ") + SwitchEffects[option] + "\n";
  }
  table += "  Serial  " + Utf8(RussianTexts.serialLabel) + "\n";
  table += "          " + Utf8(EnglishTexts.serialLabel) + "\n";
  table += "  Keys    " + Utf8(RussianTexts.keyHelp) + "\n";
  table += "          " + Utf8(EnglishTexts.keyHelp) + "\n";
  return table;
}

}  // namespace kelvorin
