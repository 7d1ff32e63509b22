/*
 * Checks shell::DecodeCrunched in two ways: a table of short streams with the exact cells each
 * must produce, and random streams for which only the reach of the writes matters. Both go through
 * Decode, which runs the decoder on an emulated PC and reports a change outside the page as a
 * failure of the calling test. For the table, the expected page starts as a full page of the
 * untouched mark and the case's cells are laid over it, so a missing write and a stray one both
 * show.
 */
#include "shell/crunched_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "tests/support/crunched_page.h"

namespace {

using test_support::UntouchedCell;

constexpr uint32_t PageCells = shell::crunched::PageCells;

// A stretch of consecutive cells, which may run on over row ends. It must end within the page,
// since the test indexes the expected page unchecked: 80 characters from cell 1920 just fit.
struct Written {
  uint16_t cell;  // 0-based, row by row
  std::string characters;
  std::vector<uint8_t> attributes;  // one per character, or one for them all
};

struct DecodeCase {
  const char* name;
  std::vector<uint8_t> data;
  std::vector<Written> written;  // every other cell keeps what was there
  int count = -1;                // the byte count given; -1 for the whole data
  // GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
  // bytes.
  friend void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }
};

// Decodes `data` on a page of untouched cells and answers the page's 2000 cells; every byte of
// the PC's memory outside the page must be as it was.
std::vector<uint16_t> Decode(emulated::Machine& pc, const std::vector<uint8_t>& data, int count) {
  test_support::DecodedPage decoded =
      test_support::DecodeOnPage(pc, data, uint16_t(count < 0 ? data.size() : count));
  // EXPECT rather than ASSERT, because ASSERT's bare return does not compile in a function that
  // returns a value; the cells are still compared afterwards.
  EXPECT_TRUE(decoded.belowUnchanged) << "memory below the page";
  EXPECT_TRUE(decoded.beyondUnchanged) << "memory beyond the page";
  return decoded.cells;
}

std::string Hex(uint16_t word) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", word);
  return text;
}

class DecodeTable : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, WritesExactlyTheseCells) {
  emulated::Machine pc;
  const DecodeCase& c = GetParam();
  std::vector<uint16_t> expected(PageCells, UntouchedCell);
  for (const Written& w : c.written) {
    for (size_t i = 0; i < w.characters.size(); ++i) {
      uint8_t attribute = w.attributes[w.attributes.size() == 1 ? 0 : i];
      // Without the cast, a character such as B0h would be negative where char is signed, and its
      // sign bits would overwrite the attribute.
      expected[w.cell + i] = uint16_t(attribute << 8 | uint8_t(w.characters[i]));
    }
  }
  std::vector<uint16_t> page = Decode(pc, c.data, c.count);
  for (size_t cell = 0; cell < page.size(); ++cell)
    EXPECT_EQ(Hex(page[cell]), Hex(expected[cell])) << "cell " << cell;
}

std::string Repeat(char c, size_t n) {
  return std::string(n, c);
}

// Each 18h goes to column one of the next row, so n of them put `then` at cell n * 80: 24 reach
// cell 1920, the last row, and 25 are already past the page.
std::vector<uint8_t> NewLines(size_t n, std::vector<uint8_t> then) {
  std::vector<uint8_t> data(n, 0x18);
  data.insert(data.end(), then.begin(), then.end());
  return data;
}

// A run's count byte is one less than its length: 19h 02h gives three spaces, 1Ah 01h 42h two Bs.
// Attributes build up code by code: 0Eh, then 1Bh for blink makes 8Eh, then 14h for a red
// background makes CEh. The case names become test names, so they must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Codes, DecodeTable,
    testing::Values(
        DecodeCase{"LightCyanOnBlueThenRuns",
                   {0x0B, 0x11, 0x41, 0x19, 0x02, 0x1A, 0x01, 0x42},
                   {{0, "A   BB", {0x1B}}}},
        DecodeCase{"TheAttributeStartsBlackOnBlack", {'a'}, {{0, "a", {0x00}}}},
        DecodeCase{"NewLineMidRowGoesOnAtColumnOneOfTheNextRow",
                   {0x0F, 'a', 'b', 0x18, 'c', 0x18, 0x18, 'd'},
                   {{0, "ab", {0x0F}}, {80, "c", {0x0F}}, {240, "d", {0x0F}}}},
        DecodeCase{"BlinkTwiceLeavesTheAttribute", {0x0E, 0x1B, 0x1B, 'x'}, {{0, "x", {0x0E}}}},
        DecodeCase{"YellowBlinkingOnRed", {0x0E, 0x1B, 0x14, 'x'}, {{0, "x", {0xCE}}}},
        DecodeCase{"BackgroundKeepsForegroundAndBlink",
                   {0x1B, 0x0A, 0x13, 'x', 0x17, 'y', 0x10, 'z'},
                   {{0, "xyz", {0xBA, 0xFA, 0x8A}}}},
        DecodeCase{"ForegroundKeepsBackgroundAndBlink",
                   {0x1B, 0x15, 0x0C, 'x', 0x03, 'y', 0x00, 'z'},
                   {{0, "xyz", {0xDC, 0xD3, 0xD0}}}},
        DecodeCase{"CodesOneCToOneFAreConsumed",
                   {0x0B, 0x1C, 0x1D, 0x1E, 0x1F, 'x', 0x1C},
                   {{0, "x", {0x0B}}}},
        DecodeCase{"RunsOfOneAndOfTwoHundredFiftySixCells",
                   {0x07, 0x1A, 0x00, 'Q', 0x19, 0xFF, 0x1A, 0xFF, 0xB0},
                   {{0, "Q" + Repeat(' ', 256) + Repeat('\xB0', 256), {0x07}}}},
        DecodeCase{"ARunRepeatsACharacterBelowTwenty",
                   {0x0A, 0x1A, 0x02, 0x18, 0x1A, 0x00, 0x07},
                   {{0, "\x18\x18\x18\x07", {0x0A}}}},
        DecodeCase{"OnlyTheGivenCountIsDecoded", {'a', 'b', 'c'}, {{0, "ab", {0x00}}}, 2},
        DecodeCase{"NothingForACountOfZero", {'a'}, {}, 0},
        DecodeCase{"ASpaceRunWithoutItsCountIsDropped", {0x0B, 'a', 0x19}, {{0, "a", {0x0B}}}},
        DecodeCase{
            "ACopyRunWithoutItsCharacterIsDropped", {0x0B, 'a', 0x1A, 0x05}, {{0, "a", {0x0B}}}},
        DecodeCase{"ARunOperandBeyondTheCountIsNotRead", {0x0B, 0x19, 0x05, 'z'}, {}, 2},
        DecodeCase{"ARunOnTheLastRowStopsAtThePageEnd",
                   NewLines(24, {0x1A, 0xFF, 'z', 'y'}),
                   {{1920, Repeat('z', 80), {0x00}}}},
        DecodeCase{
            "NewLinesPastThePageEndWriteNothing", NewLines(25, {'q', 0x19, 0xFF, 0x18, 'r'}), {}},
        DecodeCase{"ALongRunWrapsIntoTheNextRowsButNotPastThePage",
                   NewLines(23, {0x19, 0xFF}),
                   {{1840, Repeat(' ', 160), {0x00}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Random data, rich in codes and runs, of up to twice a page: whatever it holds, the decoder
// writes inside the page and nowhere else (Decode checks the rest of memory).
TEST(DecodeCrunched, RandomDataWritesOnlyInsideThePage) {
  emulated::Machine pc;
  // A fixed seed, so that a failing round comes up again on the next run with the same standard
  // library.
  std::mt19937 random(1994);
  std::uniform_int_distribution<int> length(0, 4000);
  std::uniform_int_distribution<int> code(0x00, 0x1F);
  std::uniform_int_distribution<int> anyByte(0x00, 0xFF);
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> data(size_t(length(random)));
    // Half the bytes are drawn from the codes alone; evenly drawn bytes would be codes only one
    // time in eight.
    for (uint8_t& b : data)
      b = uint8_t(random() % 2 ? code(random) : anyByte(random));
    Decode(pc, data, -1);
    // Stops at the first bad round, as later ones would only bury its number and size.
    if (testing::Test::HasFailure()) {
      ADD_FAILURE() << "round " << round << ", " << data.size() << " bytes";
      return;
    }
  }
}

}  // namespace
