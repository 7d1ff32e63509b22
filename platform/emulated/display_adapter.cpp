/*
 * Answers questions about the emulated display from two sources. What depends on the hardware is
 * read from one constant table indexed by the Adapter enumeration, in places combined with the
 * profile's settings; the cursor shape and video segment depend on the video mode alone. Nothing
 * here holds changing state, so calls may come in any order.
 */
#include "platform/emulated/display_adapter.h"

#include "platform/pc_facts.h"

namespace emulated {

namespace {

// Rows are found by position, so they must stand in the order of the Adapter enumerators.
constexpr DisplayAdapter Adapters[] = {
    // ega info, font info, combination call, code, monochrome, height at 25 rows
    {true, true, CombinationCall::Always, 0x08, false, 16},         // Vga
    {true, true, CombinationCall::Always, 0x07, true, 16},          // VgaMono
    {true, true, CombinationCall::IfProfileSays, 0x04, false, 14},  // Ega
    {true, true, CombinationCall::IfProfileSays, 0x05, true, 14},   // EgaMono
    {false, true, CombinationCall::Always, 0x0C, false, 16},        // Mcga
    {false, true, CombinationCall::Always, 0x0B, true, 16},         // McgaMono
    {false, false, CombinationCall::Never, 0x02, false, 8},         // Cga
    {false, false, CombinationCall::Never, 0x01, true, 14},         // Mda
};
// Catches a missing or extra row as long as Mda stays the last enumerator; it cannot catch two
// rows swapped.
static_assert(sizeof Adapters / sizeof Adapters[0] == uint8_t(Adapter::Mda) + 1);

constexpr uint16_t ColourCursorShape = 0x0607;
constexpr uint16_t MonochromeCursorShape = 0x0B0C;
// Rows above 25 on an EGA or VGA come from the 8-line font.
constexpr uint8_t TallRowsCharHeight = 8;

}  // namespace

const DisplayAdapter& DisplayAdapterOf(Adapter adapter) {
  return Adapters[uint8_t(adapter)];
}

bool AnswersCombinationCall(const Profile& profile) {
  switch (DisplayAdapterOf(profile.adapter).combinationCall) {
    case CombinationCall::Never:
      return false;
    case CombinationCall::IfProfileSays:
      return profile.displayCombinationCall;
    case CombinationCall::Always:
      return true;
  }
  // Reached only by a value that is no enumerator, as each of the three returns above.
  return false;
}

uint8_t CharHeight(const Profile& profile) {
  const DisplayAdapter& adapter = DisplayAdapterOf(profile.adapter);
  // An Ega gives 14 at 25 rows and 8 at 43; an Mcga, without EGA information, keeps 16 whatever
  // the row count.
  return adapter.egaInformation && profile.rows > 25 ? TallRowsCharHeight : adapter.charHeight25;
}

uint16_t DefaultCursorShape(uint8_t videoMode) {
  return videoMode == pc::MonochromeTextMode ? MonochromeCursorShape : ColourCursorShape;
}

uint16_t VideoSegment(uint8_t videoMode) {
  return videoMode == pc::MonochromeTextMode ? pc::MonochromeVideoSegment : pc::ColourVideoSegment;
}

}  // namespace emulated
