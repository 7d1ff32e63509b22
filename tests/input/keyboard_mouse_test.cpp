// The key reader's mouse codes: what the buttons do during the double-click wait, a held button's
// stream, the bound between a new press and a held one in whole ticks, the mouse before the
// keyboard, a tap told by the press counters, and the midnight wrap of the tick count.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "input/key_code.h"
#include "input/keyboard_input.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/memory.h"
#include "platform/pc_facts.h"
#include "tests/input/keyboard_fixture.h"

namespace {

using emulated::MouseButton;
using emulated::MouseDriver;
using input::KeyCode;
using keyboard_test::CodesOf;
using keyboard_test::KeyboardPc;
using keyboard_test::Read;

constexpr MouseButton L = MouseButton::Left;
constexpr MouseButton R = MouseButton::Right;
constexpr MouseButton M = MouseButton::Middle;

// A button goes down or up `afterMs` after the gesture begins; at 0 it happens at once.
struct Change {
  uint64_t afterMs;
  MouseButton button;
  bool down;
};

// Begins a gesture at the cell, long after any button event, so the reader sees a new press.
void Gesture(KeyboardPc& kb, uint8_t column, uint8_t row, const std::vector<Change>& changes) {
  emulated::Machine& pc = kb.pc;
  pc.clock().AdvanceMs(1000);
  pc.mouse().MoveToCell(column, row);
  uint64_t startMs = pc.clock().NowMs();
  for (const Change& change : changes) {
    auto apply = [&pc, change] {
      if (change.down)
        pc.mouse().Press(change.button);
      else
        pc.mouse().Release(change.button);
    };
    if (change.afterMs == 0)
      apply();
    else
      pc.clock().At(startMs + change.afterMs, apply);
  }
}

int32_t TickCount(const emulated::Machine& pc) {
  return int32_t(pc.memory().DoubleWord(pc::Linear(pc::BiosDataArea + pc::BiosTickCount)));
}

emulated::Profile WithMouse(MouseDriver driver) {
  emulated::Profile profile;
  profile.mouse = driver;
  return profile;
}

std::vector<Change> Click(MouseButton button, uint64_t atMs = 0) {
  return {{atMs, button, true}, {atMs + 10, button, false}};
}

std::vector<Change> Twice(MouseButton button) {
  return {{0, button, true}, {10, button, false}, {30, button, true}, {40, button, false}};
}

std::vector<Change> Join(std::initializer_list<std::vector<Change>> parts) {
  std::vector<Change> all;
  for (const auto& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct GestureCase {
  const char* name;
  MouseDriver driver;
  std::vector<Change> changes;
  KeyCode code;
};

class MouseCodes : public testing::TestWithParam<GestureCase> {};

TEST_P(MouseCodes, ComeFromTheReleasesDuringTheWait) {
  KeyboardPc kb{WithMouse(GetParam().driver)};
  Gesture(kb, 33, 12, GetParam().changes);
  uint64_t startMs = kb.pc.clock().NowMs();
  Read read = kb.ReadOne();
  EXPECT_EQ(read.code, GetParam().code);
  EXPECT_EQ(read.column, 33);
  EXPECT_EQ(read.row, 12);
  EXPECT_EQ(read.atMs - startMs, 100u);
}

constexpr MouseDriver Two = MouseDriver::TwoButtons;
constexpr MouseDriver Three = MouseDriver::ThreeButtons;

INSTANTIATE_TEST_SUITE_P(
    Gestures, MouseCodes,
    testing::Values(
        GestureCase{"Left", Two, Click(L), input::MouseLeft},
        GestureCase{"Right", Two, Click(R), input::MouseRight},
        GestureCase{"LeftAndRight", Two, Join({Click(L), Click(R, 5)}), input::MouseLeftRight},
        GestureCase{"LeftDouble", Two, Twice(L), input::MouseLeftDouble},
        GestureCase{"RightDouble", Two, Twice(R), input::MouseRightDouble},
        GestureCase{"LeftOnceRightTwice", Two, Join({Click(L, 5), Twice(R)}),
                    input::MouseRightDouble},
        GestureCase{"BothTwiceLeftWins", Two, Join({Twice(L), Twice(R)}), input::MouseLeftDouble},
        // The left button still down after the wait, or let go only after it: its plain code.
        GestureCase{"LeftHeld", Two, {{0, L, true}}, input::MouseLeft},
        GestureCase{"LeftReleasedLate", Two, {{0, L, true}, {150, L, false}}, input::MouseLeft},
        GestureCase{"RightHeld", Two, {{0, R, true}}, input::MouseRight},
        GestureCase{"LeftAndRightHeld", Two, {{0, L, true}, {0, R, true}}, input::MouseLeft},
        // A two-button mouse is never asked about the middle button.
        GestureCase{"LeftAndMiddleOnTwo", Two, Join({Click(L), Click(M, 5)}), input::MouseLeft},
        GestureCase{"LeftAndMiddle", Three, Join({Click(L), Click(M, 5)}), input::MouseLeftMiddle},
        GestureCase{"Middle", Three, Click(M), input::MouseMiddle},
        GestureCase{"MiddleHeld", Three, {{0, M, true}}, input::MouseMiddle},
        GestureCase{"RightAndMiddle", Three, Join({Click(R), Click(M, 5)}),
                    input::MouseRightMiddle},
        GestureCase{"AllThree", Three, Join({Click(L), Click(R, 5), Click(M, 8)}),
                    input::MouseAllButtons},
        GestureCase{"MiddleDouble", Three, Twice(M), input::MouseMiddleDouble},
        GestureCase{"RightAndMiddleTwiceRightWins", Three, Join({Twice(R), Twice(M)}),
                    input::MouseRightDouble}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MouseCodes, ADriverAnsweringFFFFButtonsIsAskedAboutTheMiddle) {
  emulated::Profile profile;
  profile.mouseResetButtons = 0xFFFF;
  KeyboardPc kb{profile};
  Gesture(kb, 1, 1, Join({Click(L), Click(M, 5)}));
  EXPECT_EQ(kb.ReadOne().code, input::MouseLeftMiddle);
}

TEST(MouseCodes, AHeldButtonRepeatsEvery20MsAfterTheWait) {
  KeyboardPc kb;
  kb.user.Hold(7, 8, 205);
  std::vector<Read> reads = kb.ReadAll();
  // Pressed at 1000: the wait to 1100, then one code per 20 ms repeat; the repeat that ends at
  // 1220 saw the button down when it began.
  std::vector<uint64_t> times;
  for (const Read& read : reads) {
    EXPECT_EQ(read.code, input::MouseLeft);
    EXPECT_EQ(read.column, 7);
    EXPECT_EQ(read.row, 8);
    times.push_back(read.atMs);
  }
  EXPECT_EQ(times, (std::vector<uint64_t>{1100, 1120, 1140, 1160, 1180, 1200, 1220}));
}

struct PauseCase {
  const char* name;
  bool slowDoubleClick;
  // LastButtonTick for a press at tick count `now`.
  int32_t (*lastTick)(int32_t now);
  uint64_t waitMs;
};

class PressAfterAPause : public testing::TestWithParam<PauseCase> {};

TEST_P(PressAfterAPause, IsNewBeyondTheWaitAnd200MsElseHeld) {
  KeyboardPc kb;
  kb.reader().SlowDoubleClick = GetParam().slowDoubleClick;
  kb.pc.clock().SetMs(3600000);
  input::LastButtonTick = GetParam().lastTick(TickCount(kb.pc));
  kb.pc.mouse().Press(L);
  uint64_t startMs = kb.pc.clock().NowMs();
  int32_t pressTick = TickCount(kb.pc);
  EXPECT_EQ(kb.ReadOne().code, input::MouseLeft);
  EXPECT_EQ(kb.pc.clock().NowMs() - startMs, GetParam().waitMs);
  EXPECT_EQ(input::LastButtonTick, pressTick);  // the tick of the pass, before its wait
}

constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();

// 5 ticks are 274.7 ms, 6 are 329.7: against 300 ms; 10 ticks are 549.5 ms, 11 are 604.4: 550 ms.
INSTANTIATE_TEST_SUITE_P(
    Ticks, PressAfterAPause,
    testing::Values(PauseCase{"FiveTicks", false, [](int32_t now) { return now - 5; }, 20},
                    PauseCase{"SixTicks", false, [](int32_t now) { return now - 6; }, 100},
                    PauseCase{"SlowTenTicks", true, [](int32_t now) { return now - 10; }, 20},
                    PauseCase{"SlowElevenTicks", true, [](int32_t now) { return now - 11; }, 350},
                    PauseCase{"SameTick", false, [](int32_t now) { return now; }, 20},
                    PauseCase{"LaterTick", false, [](int32_t now) { return now + 1; }, 20},
                    // Differences that 32 bits cannot hold are compared exactly, not wrapped.
                    PauseCase{"FarPast", false, [](int32_t) { return Int32Min; }, 100},
                    PauseCase{"FarFuture", false, [](int32_t) { return Int32Max; }, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MouseCodes, SlowDoubleClickWaits350MsForTheSecondClick) {
  // The second press 150 ms after the first: too late for 100 ms, in time for 350.
  const std::vector<Change> slowDouble = Join({Click(L), Click(L, 150)});
  for (bool slow : {false, true}) {
    KeyboardPc kb;
    kb.reader().SlowDoubleClick = slow;
    Gesture(kb, 2, 2, slowDouble);
    std::vector<Read> reads = kb.ReadAll();
    const std::vector<KeyCode> expected =
        slow ? std::vector<KeyCode>{input::MouseLeftDouble}
             : std::vector<KeyCode>{input::MouseLeft, input::MouseLeft};
    EXPECT_EQ(CodesOf(reads), expected) << slow;
  }
}

TEST(MouseCodes, AButtonDownComesBeforeAKeyWaitingInTheSamePass) {
  KeyboardPc kb;
  kb.pc.keyboard().Push('k', 0x25);
  Gesture(kb, 40, 13, Click(L));
  Read click = kb.ReadOne();
  EXPECT_EQ(click.code, input::MouseLeft);
  EXPECT_FALSE(kb.pc.keyboard().IsEmpty());
  Read key = kb.ReadOne();
  EXPECT_EQ(key.code, 'k');
  EXPECT_EQ(key.atMs, click.atMs);
}

TEST(MouseCodes, ATapOverBeforeThePassIsCountedByItsPress) {
  // Taps whose press and release both came before the reader looked, as a driver counts them
  // between two polls: the button is up, only the counters tell.
  struct TapCase {
    std::vector<Change> changes;
    KeyCode code;
  };
  const std::vector<Change> tap = {{0, L, true}, {0, L, false}};
  for (const TapCase& tapCase :
       {TapCase{tap, input::MouseLeft}, TapCase{Join({tap, tap}), input::MouseLeftDouble},
        TapCase{{{0, R, true}, {0, R, false}}, input::MouseRight},
        // The second tap of a double click comes during the wait.
        TapCase{Join({tap, Click(L, 50)}), input::MouseLeftDouble}}) {
    KeyboardPc kb;
    Gesture(kb, 5, 6, tapCase.changes);
    uint64_t startMs = kb.pc.clock().NowMs();
    Read read = kb.ReadOne();
    EXPECT_EQ(read.code, tapCase.code);
    EXPECT_EQ(read.column, 5);
    EXPECT_EQ(read.row, 6);
    EXPECT_EQ(read.atMs - startMs, 100u);
  }
}

TEST(MouseCodes, ATapIsOneClickAndTheCountersStartAfreshAfterIt) {
  KeyboardPc kb;
  // A tap over before the reader looks, a key, a click it sees: three codes, none merged.
  Gesture(kb, 5, 5, {{0, L, true}, {0, L, false}});
  kb.user.Key('k').Click(6, 6);
  std::vector<Read> reads = kb.ReadAll();
  EXPECT_EQ(CodesOf(reads), (std::vector<KeyCode>{input::MouseLeft, 'k', input::MouseLeft}));
}

TEST(MouseCodes, APressAfterMidnightCountsAsHeldOnceThenAsNew) {
  KeyboardPc kb;
  constexpr uint64_t MsPerDay = 86399854;
  kb.pc.clock().SetMs(MsPerDay - 1500);
  std::vector<uint64_t> waits;
  for (int click = 0; click < 3; ++click) {
    Gesture(kb, 1, 1, Click(L));
    uint64_t startMs = kb.pc.clock().NowMs();
    EXPECT_EQ(kb.ReadOne().code, input::MouseLeft);
    waits.push_back(kb.pc.clock().NowMs() - startMs);
  }
  // Before midnight, then the first after it (a negative time since the last), then normal.
  EXPECT_EQ(waits, (std::vector<uint64_t>{100, 20, 100}));
}

}  // namespace
