// The README, kelvorin(1) and `kelvorin --help` carry every Russian text of the dialog (the
// option lines, the serial field's label, the key line) as the program's own table holds them,
// so that a user who reads no Russian can look each one up.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/emulated/utf8_text.h"
#include "shell/scan_options.h"
#include "shell/shell_texts.h"
#include "tests/programs/kelvorin/tmux_pane.h"

namespace {

std::string Utf8(text::TextView text) {
  std::string utf8;
  for (uint8_t i = 0; i < text.length; ++i)
    emulated::AppendCp866AsUtf8(utf8, text[i]);
  return utf8;
}

std::vector<std::string> RussianDialogTexts() {
  std::vector<std::string> texts;
  text::PackedReader options(shell::RussianTexts.optionDescriptions);
  for (uint8_t option = 0; option < shell::OptionCount; ++option)
    texts.push_back(Utf8(options.Next()));
  texts.push_back(Utf8(shell::RussianTexts.serialLabel));
  texts.push_back(Utf8(shell::RussianTexts.keyHelp));
  return texts;
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

TEST(DialogTexts, TheReadmeTheManualAndTheHelpCarryEveryRussianText) {
  const std::string source = KELVORIN_SOURCE_DIR;
  struct {
    const char* name;
    std::string text;
  } const documents[] = {
      {"README.md", FileText(source + "/README.md")},
      // One line per paragraph: nothing wrapped, justified or hyphenated.
      {"kelvorin(1)", tty_test::Output("LC_ALL=C.UTF-8 MANWIDTH=1000 man -l -P cat " + source +
                                       "/programs/kelvorin/kelvorin.1 2>/dev/null")},
      {"kelvorin --help", tty_test::Output(std::string(KELVORIN_PROGRAM) + " --help")},
  };
  for (const auto& document : documents) {
    SCOPED_TRACE(document.name);
    ASSERT_FALSE(document.text.empty());
    for (const std::string& text : RussianDialogTexts())
      EXPECT_NE(document.text.find(text), std::string::npos) << text;
  }
}

}  // namespace
