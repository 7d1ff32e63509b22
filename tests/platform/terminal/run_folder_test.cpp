// The folder of `kelvorin FOLDER` in the scanner's command line: in place of " * ", of no drive
// and of an unmapped letter, never of a mapped letter or a place the user typed; and FOLDER
// refused when it is no folder.
#include "platform/terminal/run_folder.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

TEST(RunFolderTest, StandsForTheCurrentDriveNoDriveAndUnmappedLetters) {
  const std::string folder = "/media/usb stick";
  auto mapped = [](char letter) { return letter == 'A' || letter == 'a'; };
  struct Case {
    Words words;
    Words expected;
  };
  const std::vector<Case> cases = {
      {{"*", "/pKELVORIN.RPT/f"}, {folder, "/pKELVORIN.RPT/f"}},
      {{"/pKELVORIN.RPT/g12345"}, {folder, "/pKELVORIN.RPT/g12345"}},
      {{}, {folder}},
      {{"B:", "/pKELVORIN.RPT"}, {folder, "/pKELVORIN.RPT"}},
      {{"A:", "/pKELVORIN.RPT"}, {"A:", "/pKELVORIN.RPT"}},
      {{"elsewhere", "/b"}, {"elsewhere", "/b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.empty() ? "" : c.words[0]);
    EXPECT_EQ(terminal::WithRunFolder(c.words, folder, mapped), c.expected);
  }
}

TEST(RunFolderTest, TakesAFolderByItsAbsolutePathAndRefusesAnythingElse) {
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("kelvorin-run-folder-" + std::to_string(getpid()));
  std::filesystem::create_directories(base / "stick");
  std::ofstream(base / "file") << "x";
  std::string why;
  EXPECT_EQ(terminal::RunFolder((base / "stick" / ".." / "stick/").string(), why),
            std::filesystem::canonical(base / "stick").string());
  EXPECT_EQ(terminal::RunFolder((base / "file").string(), why), std::nullopt);
  EXPECT_EQ(why, "not a folder");
  EXPECT_EQ(terminal::RunFolder((base / "gone").string(), why), std::nullopt);
  EXPECT_EQ(why, "No such file or directory");
  std::filesystem::remove_all(base);
}

}  // namespace
