// The program's own code on a real PC under DOSBox: the screen scene equals the emulated PC's,
// the machine is found as it is, the run-time puts its vectors back, and a C++ handler on
// INT 21h sees a child's writes and passes everything else on. One DOSBox run serves them all.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "screen/screen_kit.h"
#include "tests/dosbox/dosbox_session.h"
#include "tests/dosbox/emulated_harness.h"
#include "tests/dosbox/harness_run.h"
#include "tests/dosbox/programs/demo_scene.h"
#include "tools/script/snapshot_file.h"

namespace {

std::string SeenText(const std::string& text) {
  std::istringstream lines(text);
  std::string word, seen;
  lines >> word >> seen;
  return word == "seen" ? seen : std::string();
}

class DosboxMachine : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    session = std::make_unique<dosbox_test::DosboxSession>();
    for (const char* program :
         {"SCENE.EXE", "CHKVEC.EXE", "VICTIM.EXE", "HOOK21.EXE", "WRITER.EXE"})
      session->AddProgram(program);
    ran = session->Run({"SCENE.EXE", "CHKVEC.EXE", "HOOK21.EXE"});
  }
  static void TearDownTestSuite() { session.reset(); }
  void SetUp() override { ASSERT_TRUE(ran) << session->Error(); }

  static std::unique_ptr<dosbox_test::DosboxSession> session;
  static bool ran;
};

std::unique_ptr<dosbox_test::DosboxSession> DosboxMachine::session;
bool DosboxMachine::ran = false;

TEST_F(DosboxMachine, TheSceneLeavesTheSameBytesAsOnTheEmulatedPc) {
  emulated::Machine pc;
  pc.Run([] {
    screen::StartThroughScreenKit();
    demo::DrawScene();
  });
  std::vector<uint8_t> emulatedScene =
      dosbox_test::Snapshot(pc, uint8_t(script::SnapshotKind::Final));
  std::vector<uint8_t> dosScene = session->ReadFile("SCENE.BIN");
  ASSERT_EQ(dosScene.size(), emulatedScene.size());
  for (size_t i = 0; i < dosScene.size(); ++i) {
    // Past the 8 header bytes, byte i is cell (i - 8) / 2.
    ASSERT_EQ(int(dosScene[i]), int(emulatedScene[i])) << "first difference at byte " << i;
  }
}

TEST_F(DosboxMachine, FindsDosboxsVgaAndMouse) {
  std::map<std::string, long> found = dosbox_test::FindingValues(session->ReadText("FINDINGS.TXT"));
  EXPECT_EQ(found["adapter"], 8);
  EXPECT_EQ(found["segment"], 0xB800);
  EXPECT_EQ(found["columns"], 80);
  EXPECT_EQ(found["rows"], 25);
  EXPECT_EQ(found["colour"], 1);
  EXPECT_EQ(found["mouse"], 1);
  EXPECT_GE(found["buttons"], 2);
  // The block ends where the heap ends, at most 64 KB of data past the code: the rest is free.
  std::printf("SCENE.EXE: its block %ld bytes after start-up, DOS's largest free block %ld\n",
              found["block"], found["free"]);
  EXPECT_LE(found["block"], 128 * 1024);
  EXPECT_GE(found["free"], 400 * 1024);
}

TEST_F(DosboxMachine, TheRunTimePutsBackEveryVectorItSaved) {
  std::map<std::string, long> victim = dosbox_test::FindingValues(session->ReadText("VICTIM.TXT"));
  EXPECT_EQ(victim["changed"], 19);
  std::map<std::string, long> after = dosbox_test::FindingValues(session->ReadText("VECTORS.TXT"));
  EXPECT_EQ(after["started"], 1);
  EXPECT_EQ(after["exit"], 5);
  EXPECT_EQ(after["changed"], 0);
}

TEST_F(DosboxMachine, AHandlerOnInt21hSeesAChildsWritesAndPassesTheRestOn) {
  std::string report = session->ReadText("HOOK.TXT");
  EXPECT_EQ(SeenText(report), "ABCDEFGH");
  std::map<std::string, long> values =
      dosbox_test::FindingValues(report.substr(report.find('\n') + 1));
  EXPECT_EQ(values["started"], 1);
  EXPECT_EQ(values["exit"], 7);  // the child's exit went on to DOS
  EXPECT_GE(values["passed"], 1);
}

}  // namespace
