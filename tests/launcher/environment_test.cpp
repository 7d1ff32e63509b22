#include "launcher/environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/emulated/program_loader.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/runtime.h"
#include "tests/support/test_text.h"

namespace {

using launcher::GetEnvValue;
using launcher::UpCaseChar;
using test_support::AsStd;
using test_support::FromStd;

TEST(UpCaseChar, RaisesLatinAndTheHighTableAndNothingElse) {
  struct Case {
    uint8_t c;
    uint8_t upper;
  };
  for (Case c :
       {Case{0x00, 0x00}, Case{'A', 'A'},   Case{0x60, 0x60}, Case{'a', 'A'},   Case{'m', 'M'},
        Case{'z', 'Z'},   Case{0x7B, 0x7B}, Case{0x80, 0x80}, Case{0x81, 0x9A}, Case{0x83, 0x41},
        Case{0x87, 0x80}, Case{0x8D, 0x49}, Case{0x8E, 0x8E}, Case{0x91, 0x92}, Case{0x94, 0x99},
        Case{0x98, 0x59}, Case{0x9F, 0x9F}, Case{0xA0, 0x41}, Case{0xA4, 0xA5}, Case{0xA7, 0x4F},
        Case{0xA8, 0xA8}, Case{0xE0, 0xE0}, Case{0xFF, 0xFF}}) {
    EXPECT_EQ(UpCaseChar(c.c), c.upper) << std::hex << int(c.c);
  }
}

// The table's results are capitals of their own: raising them again changes nothing.
TEST(UpCaseChar, IsIdempotent) {
  for (int c = 0; c < 256; ++c) {
    uint8_t upper = UpCaseChar(uint8_t(c));
    EXPECT_EQ(UpCaseChar(upper), upper) << std::hex << c;
  }
}

emulated::Profile WithEnvironment(std::vector<std::string> environment) {
  emulated::Profile profile;
  profile.environment = std::move(environment);
  return profile;
}

std::string Lookup(const std::string& name) {
  return AsStd(GetEnvValue(FromStd(name)));
}

TEST(GetEnvValue, FindsTheFirstEntryWhoseNameMatchesExactly) {
  emulated::Machine pc{
      WithEnvironment({"PATH=C:\\DOS", "COMSPECX=wrong", "comspec=C:\\LOWER.COM",
                       "COMSPEC=C:\\COMMAND.COM", "COMSPEC=C:\\SECOND.COM", "EMPTY=", "LAST=end"})};
  runtime::Start();
  struct Case {
    const char* name;
    const char* value;
  };
  for (Case c : {Case{"COMSPEC", "C:\\COMMAND.COM"}, Case{"comspec", "C:\\COMMAND.COM"},
                 Case{"ComSpec=", "C:\\COMMAND.COM"}, Case{"PATH", "C:\\DOS"}, Case{"LAST", "end"},
                 Case{"EMPTY", ""}, Case{"COMSPE", ""}, Case{"MISSING", ""}, Case{"", ""}}) {
    EXPECT_EQ(Lookup(c.name), c.value) << c.name;
  }
}

// Only the name is raised: an entry written in small letters is no match for it.
TEST(GetEnvValue, AnEntryInSmallLettersDoesNotMatch) {
  emulated::Machine pc{WithEnvironment({"comspec=C:\\COMMAND.COM"})};
  runtime::Start();
  EXPECT_EQ(Lookup("COMSPEC"), "");
  EXPECT_EQ(Lookup("comspec"), "");
}

TEST(GetEnvValue, AnEmptyEnvironmentHasNothing) {
  emulated::Machine pc{WithEnvironment({})};
  runtime::Start();
  EXPECT_EQ(Lookup("COMSPEC"), "");
}

// An entry is held to 255 characters: a long value comes back cut there, and the entries after
// it are still found.
TEST(GetEnvValue, AnEntryLongerThan255CharactersIsCutAndTheWalkGoesOn) {
  std::string longValue(400, 'x');
  for (size_t i = 0; i < longValue.size(); ++i)
    longValue[i] = char('a' + i % 26);
  emulated::Machine pc{WithEnvironment({"LONG=" + longValue, "AFTER=found"})};
  runtime::Start();
  EXPECT_EQ(Lookup("LONG"), longValue.substr(0, 255 - 5));
  EXPECT_EQ(Lookup("AFTER"), "found");
}

TEST(GetEnvValue, DoubleEqualsGivesTheProgramsPath) {
  for (const std::vector<std::string>& environment :
       {std::vector<std::string>{}, std::vector<std::string>{"COMSPEC=C:\\COMMAND.COM", "A=b"}}) {
    emulated::Machine pc{WithEnvironment(environment)};
    runtime::Start();
    EXPECT_EQ(Lookup("=="), emulated::ProgramPath);
  }
}

// A block without its closing empty entry: the walk stops at the end of the segment.
TEST(GetEnvValue, ADamagedBlockEndsAtItsSegment) {
  emulated::Machine pc;
  runtime::Start();
  constexpr uint16_t damaged = 0x9000;
  for (uint32_t i = 0; i < 0x10000; ++i)
    pc.memory().SetByte(damaged * 16u + i, 'A');
  pc.memory().SetByte(damaged * 16u + 0x10000, 0);  // where a walk past the segment would end
  pc.memory().SetWord(pc.ProgramSegment() * 16u + pc::PspEnvironment, damaged);
  EXPECT_EQ(Lookup("COMSPEC"), "");
  EXPECT_EQ(Lookup("=="), "");
}

}  // namespace
