// The shell's image out of conventional memory while a child runs: in extended memory, else in
// expanded memory, else in a file in TEMP, TMP or the root; kept in memory when no place takes
// it; and the program's end when it cannot come back whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "launcher/captured_run.h"
#include "launcher/child_launcher.h"
#include "platform/emulated/dos_structures.h"
#include "platform/emulated/expanded_memory.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/program_end.h"
#include "platform/emulated/testing/screen_dump.h"
#include "platform/emulated/xms_driver.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/heap.h"
#include "runtime/vectors.h"
#include "tests/launcher/launch_fixture.h"
#include "tests/support/test_text.h"

namespace {

using launcher_test::DosSpy;
using launcher_test::LaunchTest;
using test_support::FromStd;
using test_support::TextAt;

constexpr char ChildPath[] = "C:\\CHILD.EXE";
constexpr uint8_t MarkerBytes = 64;

// What the child found while it ran.
struct Seen {
  uint16_t block = 0;  // the shell's, in paragraphs
  std::vector<std::string> files;
  uint16_t xmsFreeKb = 0;
  uint16_t emsFreePages = 0;
};

class ImageSwap : public LaunchTest {
 protected:
  explicit ImageSwap(emulated::Profile profile) : LaunchTest(std::move(profile)) {
    // Heap memory that the child's load spoils unless the image comes back.
    marker = static_cast<uint8_t*>(runtime::Allocate(MarkerBytes));
    for (uint8_t i = 0; i < MarkerBytes; ++i)
      marker[i] = uint8_t(i * 7 + 1);
    Register(ChildPath, [this](uint16_t) {
      seen.block = ProgramBlock();
      seen.files = pc.drive().Files();
      seen.xmsFreeKb = pc.xms() ? pc.xms()->FreeKb() : 0;
      seen.emsFreePages = pc.expandedMemory() ? pc.expandedMemory()->FreePages() : 0;
      if (duringChild) duringChild();
    });
    xmsFreeKb = pc.xms() ? pc.xms()->FreeKb() : 0;
    emsFreePages = pc.expandedMemory() ? pc.expandedMemory()->FreePages() : 0;
  }

  bool MarkerIntact() const {
    for (uint8_t i = 0; i < MarkerBytes; ++i)
      if (marker[i] != uint8_t(i * 7 + 1)) return false;
    return true;
  }

  // Everything as it was before the run: the block, the heap, no file, every driver's memory.
  void ExpectAllBack() {
    EXPECT_EQ(ProgramBlock(), block);
    EXPECT_TRUE(MarkerIntact());
    EXPECT_TRUE(pc.drive().Files().empty());
    if (pc.xms()) {
      EXPECT_EQ(pc.xms()->FreeKb(), xmsFreeKb);
    }
    if (pc.expandedMemory()) {
      EXPECT_EQ(pc.expandedMemory()->FreePages(), emsFreePages);
    }
  }

  uint8_t* marker = nullptr;
  Seen seen;
  std::function<void()> duringChild;
  uint16_t xmsFreeKb = 0;
  uint16_t emsFreePages = 0;
};

emulated::Profile WithPlaces(bool xms, bool ems, std::vector<std::string> environment = {}) {
  emulated::Profile profile;
  if (!xms) profile.extendedMemoryKb = 0;
  if (!ems) profile.expandedMemoryPages = 0;
  profile.environment.insert(profile.environment.end(), environment.begin(), environment.end());
  return profile;
}

enum class Place { ExtendedMemory, ExpandedMemory, File };

struct PlaceCase {
  const char* name;
  emulated::Profile profile;
  std::vector<std::string> folders;  // made on drive C: first
  Place place;
  std::string fileFolder;  // where the swap file lies, for Place::File
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
  *out << c.name;
}

class SwapPlace : public ImageSwap, public testing::WithParamInterface<PlaceCase> {
 protected:
  SwapPlace() : ImageSwap(GetParam().profile) {
    for (const std::string& folder : GetParam().folders)
      pc.drive().AddFolder(folder);
  }
};

// The child gets all but the resident part, the image waits in the first place that takes it,
// and everything is back afterwards, the swap file gone.
TEST_P(SwapPlace, TheChildGetsAllButTheResidentPart) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(launcher::Launch(FromStd(ChildPath), false, nullptr), 0);
  EXPECT_EQ(seen.block, pc::ResidentParagraphs());
  EXPECT_EQ(seen.xmsFreeKb < xmsFreeKb, c.place == Place::ExtendedMemory);
  EXPECT_EQ(seen.emsFreePages < emsFreePages, c.place == Place::ExpandedMemory);
  if (c.place == Place::File) {
    ASSERT_EQ(seen.files.size(), 1u);
    EXPECT_EQ(seen.files[0].substr(0, c.fileFolder.size()), c.fileFolder);
    EXPECT_EQ(seen.files[0].find('\\', c.fileFolder.size()), std::string::npos);
  } else {
    EXPECT_TRUE(seen.files.empty());
  }
  ExpectAllBack();
  EXPECT_EQ(launcher::DosError(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Places, SwapPlace,
    testing::Values(
        PlaceCase{"ExtendedMemoryFirst", WithPlaces(true, true), {}, Place::ExtendedMemory, ""},
        PlaceCase{
            "ExpandedMemoryWithoutXms", WithPlaces(false, true), {}, Place::ExpandedMemory, ""},
        PlaceCase{"FileInTemp",
                  WithPlaces(false, false, {"TEMP=C:\\TEMP", "TMP=C:\\"}),
                  {"C:\\TEMP"},
                  Place::File,
                  "C:\\TEMP\\"},
        PlaceCase{"FileInTmpWithoutTemp",
                  WithPlaces(false, false, {"TMP=C:\\T\\"}),
                  {"C:\\T"},
                  Place::File,
                  "C:\\T\\"},
        PlaceCase{"FileInTheRootWithNeither", WithPlaces(false, false), {}, Place::File, "C:\\"}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

// No place takes the image: it stays, as the block keeps it, and nothing is left behind.
struct StayCase {
  const char* name;
  emulated::Profile profile;
};

void PrintTo(const StayCase& c, std::ostream* out) {
  *out << c.name;
}

class ImageStays : public ImageSwap, public testing::WithParamInterface<StayCase> {
 protected:
  ImageStays() : ImageSwap(GetParam().profile) {}
};

emulated::Profile WithDrive(std::vector<std::string> environment, bool readOnly,
                            uint32_t freeBytes) {
  emulated::Profile profile = WithPlaces(false, false, std::move(environment));
  profile.drive.readOnly = readOnly;
  profile.drive.freeBytes = freeBytes;
  return profile;
}

TEST_P(ImageStays, WhenNoPlaceTakesIt) {
  EXPECT_EQ(launcher::Launch(FromStd(ChildPath), false, nullptr), 0);
  std::vector<uint16_t> resizes = DosSpy::ProgramResizes();
  ASSERT_EQ(resizes.size(), 2u);
  EXPECT_EQ(seen.block, resizes[0]);
  EXPECT_GT(seen.block, pc::ResidentParagraphs());
  EXPECT_TRUE(seen.files.empty());
  ExpectAllBack();
}

INSTANTIATE_TEST_SUITE_P(Faults, ImageStays,
                         testing::Values(StayCase{"TempNamesAMissingFolder",
                                                  WithDrive({"TEMP=C:\\GONE"}, false, 1 << 20)},
                                         StayCase{"ReadOnlyDrive", WithDrive({}, true, 1 << 20)},
                                         StayCase{"FullDisk", WithDrive({}, false, 4096)}),
                         [](const testing::TestParamInfo<StayCase>& info) {
                           return info.param.name;
                         });

// The image cannot come back whole: the program ends with exit code 255 and a line in the
// window, INT 21h as at start, and no place left taken.
struct LostCase {
  const char* name;
  emulated::Profile profile;
  void (*spoil)(emulated::Machine& pc);
  const char* why;
};

void PrintTo(const LostCase& c, std::ostream* out) {
  *out << c.name;
}

class ImageLost : public ImageSwap, public testing::WithParamInterface<LostCase> {
 protected:
  ImageLost() : ImageSwap(GetParam().profile) {
    duringChild = [this] { GetParam().spoil(pc); };
  }
};

void SpoilExtendedMemory(emulated::Machine& pc) {
  for (uint16_t handle = 1; handle <= emulated::XmsHandleCount; ++handle)
    if (!pc.xms()->Block(handle).empty()) pc.xms()->Block(handle)[100] ^= 0x01;
}

void SpoilExpandedMemory(emulated::Machine& pc) {
  for (uint16_t handle = 1; handle < 255; ++handle)
    if (!pc.expandedMemory()->Page(handle, 0).empty())
      pc.expandedMemory()->Page(handle, 0)[7] ^= 0x80;
}

void SpoilReads(emulated::Machine& pc) {
  pc.drive().faults().readsDiffer = true;
}

// The child's environment block, just above the resident part, made DOS's: it outlives the
// child, as a resident program's memory would, and the block cannot grow back over it.
void KeepMemoryAboveTheResidentPart(emulated::Machine& pc) {
  uint16_t mcb = uint16_t(pc.ProgramSegment() + pc::ResidentParagraphs());
  pc.memory().SetWord(pc::MakeFar(mcb, pc::McbOwner), pc::McbDosOwner);
}

TEST_P(ImageLost, TheProgramEnds) {
  const LostCase& c = GetParam();
  pc::FarPtr startup = runtime::SavedVectorOf(pc::DosServicesVector);
  int exitCode = -1;
  try {
    launcher::RunCaptured(FromStd(ChildPath), false, 1, 1, 80, 25, 0x07);
  } catch (const emulated::ProgramExit& exit) {
    exitCode = exit.exitCode;
  }
  EXPECT_EQ(exitCode, 255);
  EXPECT_EQ(runtime::GetVector(pc::DosServicesVector), startup);
  EXPECT_NE(emulated::testing::DumpScreen(pc).find(c.why), std::string::npos)
      << emulated::testing::DumpScreen(pc);
  EXPECT_TRUE(pc.drive().Files().empty());
  if (pc.xms()) {
    EXPECT_EQ(pc.xms()->FreeKb(), xmsFreeKb);
  }
  if (pc.expandedMemory()) {
    EXPECT_EQ(pc.expandedMemory()->FreePages(), emsFreePages);
  }
}

constexpr char Damaged[] = "Kelvorin cannot go on: its image came back damaged.";
constexpr char NotGivenBack[] = "Kelvorin cannot go on: DOS kept the memory that the scanner had.";

INSTANTIATE_TEST_SUITE_P(
    Faults, ImageLost,
    testing::Values(
        LostCase{"ExtendedMemorySpoiled", WithPlaces(true, true), &SpoilExtendedMemory, Damaged},
        LostCase{"ExpandedMemorySpoiled", WithPlaces(false, true), &SpoilExpandedMemory, Damaged},
        LostCase{"FileReadsOtherBytes", WithPlaces(false, false), &SpoilReads, Damaged},
        LostCase{"MemoryNotGivenBack", WithPlaces(false, false), &KeepMemoryAboveTheResidentPart,
                 NotGivenBack}),
    [](const testing::TestParamInfo<LostCase>& info) { return info.param.name; });

}  // namespace
