// KELVORIN.EXE holds the shell's Russian texts and none of the English ones, which only the host
// programs link; and it stays within its size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/english/english_texts.h"
#include "shell/shell_texts.h"

namespace {

constexpr long MostProgramBytes = 36864;

std::string ProgramBytes() {
  std::ifstream in(KELVORIN_DOS_PROGRAMS "/KELVORIN.EXE", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void AddPacked(std::vector<std::string>& texts, text::PackedTextsRef packed, int count) {
  text::PackedReader reader(packed);
  for (int i = 0; i < count; ++i) {
    text::TextView text = reader.Next();
    texts.emplace_back(reinterpret_cast<const char*>(text.data), text.length);
  }
}

std::string Text(text::TextView text) {
  return {reinterpret_cast<const char*>(text.data), text.length};
}

// Every text of a table, in the order of ShellTexts.
std::vector<std::string> TextsOf(const shell::ShellTexts& table) {
  std::vector<std::string> texts;
  AddPacked(texts, table.optionDescriptions, 10);
  texts.push_back(Text(table.serialLabel));
  texts.push_back(Text(table.betaMark));
  texts.push_back(Text(table.keyHelp));
  AddPacked(texts, table.aboutLines, shell::AboutLineCount);
  AddPacked(texts, table.noticeLines, 16);
  return texts;
}

TEST(KelvorinExe, HoldsTheRussianTextsAndNoEnglishOnes) {
  const std::string program = ProgramBytes();
  ASSERT_FALSE(program.empty()) << "make dos builds " KELVORIN_DOS_PROGRAMS "/KELVORIN.EXE";
  const std::vector<std::string> russian = TextsOf(shell::RussianTexts);
  const std::vector<std::string> english = TextsOf(shell::EnglishTexts);
  ASSERT_EQ(russian.size(), english.size());
  int absent = 0;
  for (size_t i = 0; i < russian.size(); ++i) {
    EXPECT_NE(program.find(russian[i]), std::string::npos) << "Russian text " << i;
    // Short texts (a rule of the notice, an empty row) could be anywhere in the code.
    if (english[i] == russian[i] || english[i].size() < 8) continue;
    EXPECT_EQ(program.find(english[i]), std::string::npos) << english[i];
    ++absent;
  }
  EXPECT_GE(absent, 20);
  // The English advertisement's offers, as its crunched image holds them.
  for (const char* caption : {"Licensed copies of Kelvorin", "free for registered users!"})
    EXPECT_EQ(program.find(caption), std::string::npos) << caption;
}

TEST(KelvorinExe, StaysWithinItsSize) {
  EXPECT_LE(long(std::filesystem::file_size(KELVORIN_DOS_PROGRAMS "/KELVORIN.EXE")),
            MostProgramBytes);
}

}  // namespace
