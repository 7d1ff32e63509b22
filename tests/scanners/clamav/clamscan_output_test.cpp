// clamscan's lines read against the files that were listed: each listed file's first line is its
// verdict, later lines on it are clamscan's detail of the same, and every other line is its own;
// paths that hold ": ", or that begin another listed path, are told apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanners/clamav/clamscan_output.h"

namespace {

using clamav::ClamscanOutput;
using clamav::Finding;
using clamav::FolderWithoutSignatures;
using Kind = clamav::OutputLine::Kind;

struct Expected {
  std::string line;
  Kind kind;
  size_t file;
  Finding finding;
  std::string virus;
};

Expected Verdict(std::string line, size_t file, Finding finding, std::string virus = "") {
  return {std::move(line), Kind::Verdict, file, finding, std::move(virus)};
}
Expected Again(std::string line, size_t file) {
  return {std::move(line), Kind::Again, file, Finding::Clean, ""};
}
Expected Other(std::string line) {
  return {std::move(line), Kind::Other, 0, Finding::Clean, ""};
}

TEST(ClamscanOutputTest, ReadsEachLineAgainstTheListedFiles) {
  const std::vector<std::string_view> listed = {
      "./a.exe",     "./dir/x",    "./dir/x: OK", "./we: ird.com",  "./gone.exe",
      "./empty.com", "./link.exe", "./locked",    "WARNING: ./odd", "./dir/x: y"};
  const std::vector<Expected> cases = {
      Verdict("./a.exe: Kelvorin.Test.UNOFFICIAL FOUND", 0, Finding::Infected,
              "Kelvorin.Test.UNOFFICIAL"),
      Again("./a.exe: OK", 0),
      Verdict("./dir/x: OK", 1, Finding::Clean),
      // The longest listed path wins: this is "./dir/x: OK", clean.
      Verdict("./dir/x: OK: OK", 2, Finding::Clean),
      Verdict("./we: ird.com: Heuristics.Broken.Executable FOUND", 3, Finding::Infected,
              "Heuristics.Broken.Executable"),
      Verdict("WARNING: ./gone.exe: Can't access file", 4, Finding::Unreadable),
      Again("./gone.exe: No such file or directory", 4),
      Verdict("./empty.com: Empty file", 5, Finding::Clean),
      Verdict("./link.exe: Symbolic link", 6, Finding::Link),
      Verdict("./locked: Access denied", 7, Finding::Unreadable),
      Verdict("WARNING: ./odd: OK", 8, Finding::Clean),
      Verdict("./dir/x: y: Can't read file ERROR", 9, Finding::Unreadable),
      // A later word on "./dir/x: y" is not taken for one on "./dir/x".
      Again("WARNING: ./dir/x: y: Can't access file", 9),
      Other("LibClamAV Warning: cli_scanpe: broken PE file"),
      Other("ERROR: Can't open file or directory"),
      Other("./unlisted.exe: OK"),
      Other("./a.ex: OK"),
      Other("./a.exe:OK"),
      Other(""),
  };
  ClamscanOutput output(listed);
  for (const Expected& expected : cases) {
    SCOPED_TRACE(expected.line);
    clamav::OutputLine read = output.Read(expected.line);
    ASSERT_EQ(read.kind, expected.kind);
    if (expected.kind == Kind::Other) continue;
    EXPECT_EQ(read.file, expected.file);
    if (expected.kind != Kind::Verdict) continue;
    EXPECT_EQ(read.verdict.finding, expected.finding);
    EXPECT_EQ(read.verdict.virus, expected.virus);
  }
}

TEST(ClamscanOutputTest, FindsTheFolderWithoutSignatures) {
  EXPECT_EQ(FolderWithoutSignatures(
                "LibClamAV Error: cli_loaddbdir: No supported database files found in /tmp/db: x"),
            "/tmp/db: x");
  EXPECT_EQ(FolderWithoutSignatures("ERROR: Can't open file or directory"), std::nullopt);
  EXPECT_EQ(FolderWithoutSignatures("./No supported database files: OK"), std::nullopt);
}

}  // namespace
