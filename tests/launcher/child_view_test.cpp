// What a child finds while Launch runs it: the file control blocks parsed from its tail, the
// program's environment, the interrupt vectors of the program's start-up; and what the program
// finds again afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/child_launcher.h"
#include "platform/dos_calls.h"
#include "platform/emulated/dos_structures.h"
#include "platform/emulated/machine.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/vectors.h"
#include "tests/launcher/launch_fixture.h"
#include "tests/support/test_text.h"

namespace {

using launcher_test::LaunchTest;
using test_support::FromStd;

constexpr char ChildPath[] = "C:\\CHILD.EXE";

std::string FarBytes(pc::FarPtr at, uint16_t count) {
  std::string bytes;
  for (uint16_t i = 0; i < count; ++i)
    bytes += char(pc::PeekByte(at + i));
  return bytes;
}

int16_t LaunchDirect(const std::string& command) {
  return launcher::Launch(FromStd(command), false, nullptr);
}

class ChildView : public LaunchTest {
 protected:
  ChildView() : LaunchTest(WithMark()) {}

  static emulated::Profile WithMark() {
    emulated::Profile profile;
    profile.environment.push_back("MARK=here");
    return profile;
  }
};

TEST_F(ChildView, TheTailIsParsedIntoBothFileControlBlocks) {
  std::string first, second, environment;
  Register(ChildPath, [&](uint16_t psp) {
    first = FarBytes(pc::MakeFar(psp, pc::PspFirstFcb), 12);
    second = FarBytes(pc::MakeFar(psp, pc::PspSecondFcb), 12);
    uint16_t copy = pc::PeekWord(pc::MakeFar(psp, pc::PspEnvironment));
    environment = FarBytes(pc::MakeFar(copy, 0), 64);
  });
  EXPECT_EQ(LaunchDirect(std::string(ChildPath) + " A:ONE.TXT TWO"), 0);
  EXPECT_EQ(first, std::string("\x01ONE     TXT"));
  EXPECT_EQ(second, std::string("\0TWO        ", 12));
  EXPECT_NE(environment.find(std::string("\0MARK=here\0", 11)), std::string::npos);
}

// DOS leaves the disk transfer address in the ended child; the program gets its own back.
TEST_F(ChildView, TheDiskTransferAddressComesBack) {
  Register(ChildPath, [&](uint16_t psp) { dos::SetDta(pc::MakeFar(psp, 0x0100)); });
  dos::SetDta(pc::MakeFar(0x9000, 0x0040));
  EXPECT_EQ(LaunchDirect(ChildPath), 0);
  EXPECT_EQ(dos::GetDta(), pc::MakeFar(0x9000, 0x0040));
}

// The child runs with the vectors the program found at start (its own Ctrl+Break and Ctrl+C
// handlers, a division error handler and the like taken away), all but INT 21h. What the child
// leaves in them is not kept to be put back at the program's end: a child that points INT 0 into
// its own memory and ends (FreeCOM's /C copy does) leaves the start-up vectors saved as they were.
TEST_F(ChildView, TheChildRunsWithTheStartUpVectors) {
  const std::vector<uint8_t> numbers = {0x00, 0x02, 0x1B, 0x23, 0x24, 0x34, 0x3F, 0x75};
  for (uint8_t number : {0x00, 0x24, 0x3F, 0x75})
    runtime::SetVector(number, pc::MakeFar(0x5000, uint16_t(number * 4)));
  std::vector<pc::FarPtr> startUp, programs, seenByChild;
  for (uint8_t number : numbers) {
    startUp.push_back(runtime::SavedVectorOf(number));
    programs.push_back(runtime::GetVector(number));
  }
  ASSERT_NE(programs, startUp);
  pc::FarPtr dos = runtime::GetVector(pc::DosServicesVector);
  pc::FarPtr dosInChild;
  Register(ChildPath, [&](uint16_t) {
    for (uint8_t number : numbers)
      seenByChild.push_back(runtime::GetVector(number));
    dosInChild = runtime::GetVector(pc::DosServicesVector);
    for (uint8_t number : {0x00, 0x24})
      runtime::SetVector(number, pc::MakeFar(0x6000, number));
  });
  EXPECT_EQ(LaunchDirect(ChildPath), 0);
  EXPECT_EQ(seenByChild, startUp);
  EXPECT_EQ(dosInChild, dos);
  for (size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_EQ(runtime::GetVector(numbers[i]), programs[i]) << int(numbers[i]);
    EXPECT_EQ(runtime::SavedVectorOf(numbers[i]), startUp[i]) << int(numbers[i]);
  }
}

}  // namespace
