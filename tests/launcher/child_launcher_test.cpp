// Launch on the emulated DOS: the memory given back and taken again, the program and its tail,
// the stages told, and what the child finds while it runs.
#include "launcher/child_launcher.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/emulated/dos_structures.h"
#include "platform/emulated/machine.h"
#include "platform/pc.h"
#include "runtime/heap.h"
#include "runtime/vectors.h"
#include "tests/launcher/launch_fixture.h"
#include "tests/support/test_text.h"

namespace {

using launcher::Launch;
using launcher_test::DosSpy;
using launcher_test::LaunchTest;
using test_support::FromStd;

constexpr char ChildPath[] = "C:\\CHILD.EXE";

// The stages by their numbers, which are what a progress procedure has always been told.
using Stages = std::vector<std::pair<uint8_t, uint16_t>>;
Stages stages;

void NoteStage(launcher::LaunchStage stage, uint16_t value) {
  stages.emplace_back(uint8_t(stage), value);
}

int16_t LaunchText(const std::string& command, bool throughInterpreter) {
  stages.clear();
  return Launch(FromStd(command), throughInterpreter, NoteStage);
}

// What the child found of its parent while it ran.
struct ParentSeen {
  bool ran = false;
  uint16_t block = 0;
  bool heapEndAtPointer = false;
};

// The image stays in memory: the block keeps what lies below the heap pointer.
class LaunchMemory : public LaunchTest {
 protected:
  LaunchMemory() : LaunchTest(launcher_test::WithoutSwapPlaces()) {
    Register(ChildPath, [this](uint16_t) {
      seen = {true, ProgramBlock(), runtime::HeapEnd() == runtime::HeapPointer()};
    });
  }

  ParentSeen seen;
};

struct ArithmeticCase {
  const char* name;
  uint32_t freeBytes;
  int16_t result;
  uint16_t released;  // paragraphs, when the child runs
};

class LaunchArithmetic : public LaunchMemory, public testing::WithParamInterface<ArithmeticCase> {};

// Release = Free div 16 - 1, and fewer than 1250 paragraphs (but some) are not worth a run.
TEST_P(LaunchArithmetic, ReleasesAllButAParagraphOfTheFreeHeap) {
  const ArithmeticCase& c = GetParam();
  LeaveFree(c.freeBytes);
  uint8_t* pointer = runtime::HeapPointer();
  uint8_t* end = runtime::HeapEnd();
  EXPECT_EQ(LaunchText(ChildPath, false), c.result);
  EXPECT_EQ(runtime::HeapPointer(), pointer);
  EXPECT_EQ(runtime::HeapEnd(), end);
  EXPECT_EQ(ProgramBlock(), block);
  if (c.result == launcher::ErrTooLittleMemory) {
    EXPECT_TRUE(DosSpy::ProgramResizes().empty());
    EXPECT_TRUE(record.Executions().empty());
    EXPECT_TRUE(stages.empty());
    return;
  }
  uint16_t keep = uint16_t(block - c.released);
  EXPECT_EQ(DosSpy::ProgramResizes(), (std::vector<uint16_t>{keep, block}));
  EXPECT_TRUE(seen.ran);
  EXPECT_EQ(seen.block, keep);
  EXPECT_TRUE(seen.heapEndAtPointer);
}

INSTANTIATE_TEST_SUITE_P(
    FreeBytes, LaunchArithmetic,
    testing::Values(ArithmeticCase{"Bytes19999", 19999, launcher::ErrTooLittleMemory, 0},
                    ArithmeticCase{"Bytes20015", 20015, launcher::ErrTooLittleMemory, 0},
                    ArithmeticCase{"Bytes20016", 20016, 0, 1250},
                    ArithmeticCase{"Bytes32767", 32767, 0, 2046},
                    ArithmeticCase{"Bytes16", 16, 0, 0}, ArithmeticCase{"Bytes31", 31, 0, 0},
                    // Less than a paragraph: nothing to give back, not a wrapped 65535.
                    ArithmeticCase{"Bytes15", 15, 0, 0}, ArithmeticCase{"Bytes0", 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The heap has no room at all for the launcher's own buffers: nothing happens.
TEST_F(LaunchMemory, AFullHeapIsTooLittleMemory) {
  runtime::SetHeapEnd(runtime::HeapPointer() + 100);
  EXPECT_EQ(LaunchText(ChildPath, false), launcher::ErrTooLittleMemory);
  EXPECT_TRUE(DosSpy::ProgramResizes().empty());
  EXPECT_FALSE(seen.ran);
}

TEST_F(LaunchMemory, ARefusedShrinkChangesNothing) {
  LeaveFree(30000);
  uint8_t* end = runtime::HeapEnd();
  pc::FarPtr divide = runtime::GetVector(0x00);
  uint16_t error = launcher::DosError();
  DosSpy::refusedResize = 1;
  EXPECT_EQ(LaunchText(ChildPath, false), launcher::ErrShrinkRefused);
  EXPECT_EQ(runtime::HeapEnd(), end);
  EXPECT_EQ(ProgramBlock(), block);
  EXPECT_EQ(runtime::GetVector(0x00), divide);
  EXPECT_TRUE(record.Executions().empty());
  EXPECT_TRUE(stages.empty());
  EXPECT_EQ(launcher::DosError(), error);
}

// The block stays small and the heap end low, so the heap never takes what DOS kept.
TEST_F(LaunchMemory, ARefusedRegrowLeavesTheHeapEndLowered) {
  LeaveFree(30000);
  uint8_t* pointer = runtime::HeapPointer();
  DosSpy::refusedResize = 2;
  EXPECT_EQ(LaunchText(ChildPath, false), launcher::ErrRegrowRefused);
  EXPECT_TRUE(seen.ran);
  EXPECT_EQ(runtime::HeapEnd(), pointer);
  EXPECT_EQ(ProgramBlock(), uint16_t(block - (30000 / 16 - 1)));
  EXPECT_EQ(stages, (Stages{{0, 0}}));
}

TEST_F(LaunchMemory, ProgramAndTailAreCutAsDosTakesThem) {
  std::string command130 = "CHILD.EXE " + std::string(120, 'x');
  std::string longPath = "C:\\" + std::string(96, 'P') + ".EXE";
  std::string longTail = std::string(ChildPath) + " " + std::string(200, 'y');
  struct Case {
    std::string command;
    bool throughInterpreter;
    std::string path;
    std::string tail;
    int16_t result = 0;
  };
  for (const Case& c : {
           Case{"CHILD.EXE /A B", true, "C:\\COMMAND.COM", "/C CHILD.EXE /A B"},
           // "/C " and the first 124 characters make 127, of which DOS gets 126.
           Case{command130, true, "C:\\COMMAND.COM", ("/C " + command130).substr(0, 126)},
           Case{std::string(ChildPath) + " /A  B", false, ChildPath, " /A  B"},
           Case{ChildPath, false, ChildPath, ""},
           Case{"", false, "C:\\COMMAND.COM", ""},
           Case{longPath + " T", false, longPath.substr(0, 79), " T", 2},
           Case{longTail, false, ChildPath, longTail.substr(std::string(ChildPath).size(), 126)},
       }) {
    size_t first = record.Executions().size();
    EXPECT_EQ(LaunchText(c.command, c.throughInterpreter), c.result) << c.command;
    ASSERT_GT(record.Executions().size(), first) << c.command;
    EXPECT_EQ(record.Executions()[first].path, c.path) << c.command;
    EXPECT_EQ(record.Executions()[first].tail, c.tail) << c.command;
    EXPECT_EQ(ProgramBlock(), block) << c.command;
  }
}

TEST_F(LaunchMemory, StagesOfARun) {
  LeaveFree(30000);
  EXPECT_EQ(LaunchText(ChildPath, false), 0);
  EXPECT_EQ(stages, (Stages{{0, 0}, {2, 0}, {3, 0}}));
  // An interpreter alone: the kilobytes left to it, less about 3.75 KB, and no stage 2.
  EXPECT_EQ(LaunchText("", true), 0);
  EXPECT_EQ(stages, (Stages{{0, 0}, {1, uint16_t((30000 / 16 - 1 - 240) >> 6)}, {3, 0}}));
  EXPECT_EQ(launcher::DosError(), 0);
}

class LaunchWithoutComspec : public LaunchTest {
 protected:
  LaunchWithoutComspec() : LaunchTest(Without()) {}

  static emulated::Profile Without() {
    emulated::Profile profile = launcher_test::WithoutSwapPlaces();
    profile.environment = {"PATH=C:\\", "comspec=C:\\COMMAND.COM"};
    return profile;
  }
};

// No interpreter to name: DOS refuses the empty path, once the memory has been taken back.
TEST_F(LaunchWithoutComspec, TheDosErrorComesBackAfterTheMemory) {
  uint8_t* end = runtime::HeapEnd();
  EXPECT_EQ(LaunchText("MIRAVELT.EXE", true), 2);
  EXPECT_EQ(launcher::DosError(), 2);
  ASSERT_EQ(record.Executions().size(), 1u);
  EXPECT_EQ(record.Executions()[0].path, "");
  std::vector<uint16_t> resizes = DosSpy::ProgramResizes();
  ASSERT_EQ(resizes.size(), 2u);
  EXPECT_LT(resizes[0], block);
  EXPECT_EQ(resizes[1], block);
  EXPECT_EQ(ProgramBlock(), block);
  EXPECT_EQ(runtime::HeapEnd(), end);
  EXPECT_EQ(stages, (Stages{{0, 0}, {2, 0}, {3, 0}}));
}

}  // namespace
