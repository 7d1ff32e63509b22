// The request of INT 21h 4B00h that Launch and the DOS test programs build: its bytes in the PC's
// memory as DOS reads them, and what a child gets from it.
#include "launcher/exec_request.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/heap.h"
#include "tests/launcher/launch_fixture.h"
#include "tests/support/test_text.h"

namespace {

using launcher::BuildExecRequest;
using namespace std::string_literals;
using test_support::FromStd;

constexpr char ChildPath[] = "C:\\CHILD.EXE";

std::string FarBytes(pc::FarPtr at, uint16_t count) {
  std::string bytes;
  for (uint16_t i = 0; i < count; ++i)
    bytes += char(pc::PeekByte(at + i));
  return bytes;
}

class ExecRequestTest : public launcher_test::LaunchTest {
 protected:
  // In the heap, the PC's memory, where DOS can read it.
  launcher::ExecRequest& request = *runtime::New<launcher::ExecRequest>();
};

TEST_F(ExecRequestTest, PathAndTailAreWrittenAsDosTakesThem) {
  const std::string longPath = "C:\\" + std::string(90, 'P');
  const std::string longTail = std::string(130, 't');
  struct {
    const char* name;
    std::string path, tail;
    std::string pathBytes, tailBytes;  // up to the NUL and the carriage return
  } const cases[] = {
      {"short", ChildPath, " /p R.RPT", ChildPath + "\0"s, "\x09 /p R.RPT\r"},
      {"no tail", "A", "", "A\0"s, "\0\r"s},
      {"cut", longPath, longTail, longPath.substr(0, 79) + '\0',
       char(126) + longTail.substr(0, 126) + '\r'},
      // Built again over a longer one: the ends move, what lies beyond them is not read.
      {"again", "B", " x", "B\0"s, "\x02 x\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BuildExecRequest(request, FromStd(c.path), FromStd(c.tail), 0, {}, {});
    EXPECT_EQ(FarBytes(pc::FarAddressOf(request.path), uint16_t(c.pathBytes.size())), c.pathBytes);
    EXPECT_EQ(FarBytes(pc::FarAddressOf(request.tail), uint16_t(c.tailBytes.size())), c.tailBytes);
  }
}

// The block's words at the offsets DOS reads: the environment at 0, then the far pointers (offset,
// segment) to the tail at 2, the first FCB at 6 and the second at 10.
TEST_F(ExecRequestTest, TheBlockPointsAtTheTailTheEnvironmentAndTheFcbs) {
  BuildExecRequest(request, FromStd(ChildPath), FromStd(" A B"), 0x1234,
                   pc::MakeFar(0x5000, 0x005C), pc::MakeFar(0x6000, 0x006C));
  pc::FarPtr block = pc::FarAddressOf(&request.parameters);
  pc::FarPtr tail = pc::FarAddressOf(request.tail);
  EXPECT_EQ(pc::PeekWord(block), 0x1234);
  EXPECT_EQ(pc::MakeFar(pc::PeekWord(block + 4), pc::PeekWord(block + 2)), tail);
  EXPECT_EQ(pc::MakeFar(pc::PeekWord(block + 8), pc::PeekWord(block + 6)),
            pc::MakeFar(0x5000, 0x005C));
  EXPECT_EQ(pc::MakeFar(pc::PeekWord(block + 12), pc::PeekWord(block + 10)),
            pc::MakeFar(0x6000, 0x006C));
}

TEST_F(ExecRequestTest, TheChildRunsWithItsTailAndTheFcbsNamed) {
  std::string tailSeen, firstFcbSeen, secondFcbSeen;
  Register(ChildPath, [&](uint16_t psp) {
    tailSeen = FarBytes(pc::MakeFar(psp, pc::PspCommandTail), 8);
    firstFcbSeen = FarBytes(pc::MakeFar(psp, pc::PspFirstFcb), 12);
    secondFcbSeen = FarBytes(pc::MakeFar(psp, pc::PspSecondFcb), 12);
  });
  uint8_t* fcbs = static_cast<uint8_t*>(runtime::Allocate(32));
  const std::string first = '\0' + "A       TXT"s;  // drive, name, extension
  const std::string second = '\3' + "B       DOC"s;
  for (size_t i = 0; i < first.size(); ++i) {
    fcbs[i] = uint8_t(first[i]);
    fcbs[16 + i] = uint8_t(second[i]);
  }
  BuildExecRequest(request, FromStd(ChildPath), FromStd(" A.TXT"), 0, pc::FarAddressOf(fcbs),
                   pc::FarAddressOf(fcbs + 16));

  EXPECT_EQ(launcher::Execute(request), 0);
  ASSERT_EQ(record.Executions().size(), 1u);
  EXPECT_EQ(record.Executions()[0].path, ChildPath);
  EXPECT_EQ(record.Executions()[0].tail, " A.TXT");
  EXPECT_EQ(tailSeen, "\x06 A.TXT\r");
  EXPECT_EQ(firstFcbSeen, first);
  EXPECT_EQ(secondFcbSeen, second);
}

TEST_F(ExecRequestTest, AMissingProgramAnswersDosError) {
  BuildExecRequest(request, FromStd("C:\\NONE.EXE"), FromStd(""), 0, {}, {});
  EXPECT_EQ(launcher::Execute(request), 2);  // file not found
}

}  // namespace
