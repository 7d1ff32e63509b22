// The terminal program as built and as installed carries none of the emulated PC's testing wing
// (platform/emulated/testing/: the stand-in scanner, the screen dump, the record of executions):
// nm finds none of the wing's names in it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "tests/programs/kelvorin/tmux_pane.h"

namespace {

constexpr char WingNamespace[] = "emulated::testing::";

struct Symbol {
  char type = 0;  // nm's: T code, D data, B zeroed data, R read-only data, U undefined, ...
  std::string name;
  bool operator<(const Symbol& other) const {
    return std::tie(name, type) < std::tie(other.name, other.type);
  }
};

// What `nm -C` lists for `file`, an executable or an archive, defined or not.
std::set<Symbol> Symbols(const std::string& file) {
  std::istringstream lines(tty_test::Output("nm -C " + file + " 2>/dev/null"));
  std::set<Symbol> symbols;
  // "0000000000001140 T name" or "                 U name"; an archive adds "member.o:" lines.
  constexpr size_t TypeAt = 17;
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() > TypeAt + 2 && line[TypeAt - 1] == ' ' && line[TypeAt + 1] == ' ')
      symbols.insert({line[TypeAt], line.substr(TypeAt + 2)});
  }
  return symbols;
}

bool DefinedGlobal(const Symbol& symbol) {
  return symbol.type == 'T' || symbol.type == 'D' || symbol.type == 'B' || symbol.type == 'R';
}

TEST(ShippedProgram, CarriesNoneOfTheEmulatedPcsTestingWing) {
  // The wing's code is all in its namespace, so that its name finds any of it that is linked,
  // templates made for its types included.
  std::set<Symbol> wing = Symbols(KELVORIN_TESTING_WING);
  ASSERT_TRUE(wing.count(
      {'T', "emulated::testing::StandInScanner::Run(emulated::Machine&, unsigned short)"}));
  for (const Symbol& symbol : wing) {
    if (DefinedGlobal(symbol))
      EXPECT_NE(symbol.name.find(WingNamespace), std::string::npos) << symbol.name;
  }

  std::filesystem::path prefix =
      std::filesystem::temp_directory_path() / ("kelvorin-symbols-" + std::to_string(getpid()));
  std::string install = tty_test::Output(std::string(KELVORIN_CMAKE) + " --install " +
                                         KELVORIN_BUILD_DIR + " --prefix " + prefix.string() +
                                         " --component kelvorin >/dev/null; echo $?");
  ASSERT_EQ(install, "0\n");
  for (const std::string& program :
       {std::string(KELVORIN_PROGRAM), (prefix / "bin/kelvorin").string()}) {
    SCOPED_TRACE(program);
    std::set<Symbol> shipped = Symbols(program);
    // Its symbols are there to be looked at: the machine's own among them.
    EXPECT_TRUE(shipped.count({'T', "emulated::Machine::Run(std::function<void ()> const&)"}));
    for (const Symbol& symbol : shipped)
      EXPECT_EQ(symbol.name.find(WingNamespace), std::string::npos) << symbol.name;
  }
  std::filesystem::remove_all(prefix);
}

}  // namespace
