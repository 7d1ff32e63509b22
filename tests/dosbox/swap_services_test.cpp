// What a program that swaps itself out uses, under DOSBox and on the emulated PC: the same probes
// (SWAPPROB.EXE, tests/dosbox/programs/swap_probes.h) find the XMS driver and call its entry
// through pc::FarCall, find the EMS driver and work DOS's files, and their findings agree line by
// line, apart from the few where DOSBox departs from the drivers' and DOS's own rules. One DOSBox
// run serves them all.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/emulated/machine.h"
#include "runtime/heap.h"
#include "tests/dosbox/dosbox_session.h"
#include "tests/dosbox/harness_run.h"
#include "tests/dosbox/programs/swap_probes.h"

namespace {

using Findings = std::map<std::string, long>;

// Where DOSBox answers otherwise, what the emulated PC answers, by the rules.
using Departures = std::map<std::string, long>;

class DosboxSwapServices : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    session = std::make_unique<dosbox_test::DosboxSession>();
    session->AddProgram("SWAPPROB.EXE");
    ran = session->Run({"MD TEMP", "SWAPPROB.EXE"});
  }
  static void TearDownTestSuite() { session.reset(); }
  void SetUp() override { ASSERT_TRUE(ran) << session->Error(); }

  static Findings OnDosbox(const char* file) {
    return dosbox_test::FindingValues(session->ReadText(file));
  }

  static std::unique_ptr<dosbox_test::DosboxSession> session;
  static bool ran;
};

std::unique_ptr<dosbox_test::DosboxSession> DosboxSwapServices::session;
bool DosboxSwapServices::ran = false;

// The probe on a fresh emulated PC of `profile` with C:\TEMP, and what it wrote into `file`.
Findings OnTheEmulatedPc(const emulated::Profile& profile, void (*probe)(), const char* file) {
  emulated::Machine pc{profile};
  pc.drive().AddFolder("C:\\TEMP");
  pc.Run([&] {
    runtime::StartHeap(pc::HeapMemory());
    probe();
  });
  return dosbox_test::FindingValues(pc.drive().FileBytes(std::string("C:\\") + file).value_or(""));
}

void ExpectAlike(const Findings& dosbox, const Findings& emulated, const Departures& departures) {
  ASSERT_FALSE(dosbox.empty());
  std::set<std::string> names;
  for (const auto& [name, value] : dosbox)
    names.insert(name);
  for (const auto& [name, value] : emulated)
    names.insert(name);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(dosbox.count(name) && emulated.count(name));
    auto departure = departures.find(name);
    if (departure == departures.end()) {
      EXPECT_EQ(emulated.at(name), dosbox.at(name));
    } else {
      EXPECT_EQ(emulated.at(name), departure->second);
      EXPECT_NE(dosbox.at(name), departure->second) << "DOSBox keeps to the rule now";
    }
  }
}

TEST_F(DosboxSwapServices, TheXmsDriverAnswersAsOnTheEmulatedPc) {
  Findings dosbox = OnDosbox("XMS.TXT");
  ASSERT_EQ(dosbox["xms"], 1);
  // The figures the README gives, from the real machine.
  std::printf("XMS under DOSBox: version %lX, %ld KB free; 4 KB moved out and back %s\n",
              dosbox["version"], dosbox["free_kb"], dosbox["same"] ? "the same" : "changed");
  EXPECT_EQ(dosbox["same"], 1);
  emulated::Profile profile;
  profile.extendedMemoryKb = uint16_t(dosbox["free_kb"]);
  ExpectAlike(dosbox, OnTheEmulatedPc(profile, &dos_test::ProbeXms, "XMS.TXT"), {});
}

TEST_F(DosboxSwapServices, TheEmsDriverAnswersAsOnTheEmulatedPc) {
  Findings dosbox = OnDosbox("EMS.TXT");
  ASSERT_EQ(dosbox["ems"], 1);
  EXPECT_EQ(dosbox["follows"], 1);
  emulated::Profile profile;
  profile.expandedMemoryPages = uint16_t(dosbox["total_pages"]);
  // LIM EMS 4.0 tells more pages than there are (87h) from more than are free (88h).
  ExpectAlike(dosbox, OnTheEmulatedPc(profile, &dos_test::ProbeEms, "EMS.TXT"),
              {{"too_many_error", 0x87}});
}

TEST_F(DosboxSwapServices, DossFilesAnswerAsOnTheEmulatedPc) {
  Findings dosbox = OnDosbox("FILES.TXT");
  EXPECT_EQ(dosbox["same"], 1);
  // DOSBox gives a folder the archive bit of the host's folder; it answers 2 for a path through
  // a folder that is not there, where DOS answers 3 as its other functions do; it takes a seek
  // from origin 3 and refuses the access code 3 as access denied, not 0Ch.
  ExpectAlike(dosbox, OnTheEmulatedPc({}, &dos_test::ProbeFiles, "FILES.TXT"),
              {{"folder_attributes", 0x10},
               {"folder_slash_attributes", 0x10},
               {"root_attributes", 0x10},
               {"missing_folder_error", 3},
               {"bad_origin_error", 1},
               {"bad_access_error", 0x0C}});
}

// Without the drivers the probes find none: the paths a program takes when they are missing.
TEST(SwapServicesOff, WithoutDriversTheProbesFindNone) {
  emulated::Profile profile;
  profile.extendedMemoryKb = 0;
  profile.expandedMemoryPages = 0;
  EXPECT_EQ(OnTheEmulatedPc(profile, &dos_test::ProbeXms, "XMS.TXT"), (Findings{{"xms", 0}}));
  EXPECT_EQ(OnTheEmulatedPc(profile, &dos_test::ProbeEms, "EMS.TXT"), (Findings{{"ems", 0}}));
}

}  // namespace
