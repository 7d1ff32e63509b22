// The key reader's keys: extended keys and the keypad codes raised for Alt, Shift and Ctrl, the
// shift state, the pending queue, the hooks, the key click, Ctrl+Break, the reader without a
// mouse, and a whole stream of a user's keys and clicks.
#include "input/keyboard_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "input/key_code.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/memory.h"
#include "platform/pc_facts.h"
#include "runtime/key_read.h"
#include "tests/input/keyboard_fixture.h"
#include "tests/support/test_text.h"

namespace input {

// The test's way into the pending queue, which KeyboardInput offers no way to fill.
struct PendingQueueAccess {
  // Overwrites the queue's head and tail and whatever the slots held. Slots are numbered from 1,
  // hence the index slot - 1. Pass fewer codes than PendingSlots: a full set would bring the tail
  // round to the head, the same state as an empty list leaves.
  static void Fill(KeyboardInput& reader, uint16_t head, std::vector<KeyCode> codes) {
    reader.pendingHead_ = head;
    uint16_t slot = head;
    for (KeyCode code : codes) {
      reader.pendingCodes_[slot - 1] = code;
      // After the last slot comes slot 1, not 0. Five codes from head 28 go to 28, 29, 30, 1 and
      // 2, and the tail ends at 3.
      slot = slot == KeyboardInput::PendingSlots ? 1 : uint16_t(slot + 1);
    }
    // The tail is the slot after the newest code, so head and tail are equal when no codes were
    // given.
    reader.pendingTail_ = slot;
  }
};

}  // namespace input

namespace {

using emulated::MouseButton;
using emulated::MouseDriver;
using input::KeyCode;
using keyboard_test::CodesOf;
using keyboard_test::KeyboardPc;

// One key as the BIOS would hand it over, with the shift flags at the time of the read and the
// code expected. A character of 0 marks an extended key, which is known by its scan code alone.
struct KeyCase {
  const char* name;
  uint8_t character;
  uint8_t scanCode;
  uint8_t shiftFlags;
  KeyCode code;
};

class KeyCodes : public testing::TestWithParam<KeyCase> {};

// A nonzero character is the code itself; otherwise the code is 256 plus the scan code, so F1
// gives 256 + 59 = 315. Keypad codes are then raised by 80 for Alt, 100 for Shift or 120 for Ctrl:
// Home is 327, and 407 with Alt.
TEST_P(KeyCodes, AreTheCharacterOrTheScanCodeRaisedForTheKeypad) {
  KeyboardPc kb;
  const KeyCase& c = GetParam();
  kb.pc.keyboard().Push(c.character, c.scanCode);
  // Set after the push but before the read, so the flags that count are those in force when the
  // reader takes the key.
  kb.pc.keyboard().SetShiftFlags(c.shiftFlags);
  EXPECT_EQ(kb.ReadOne().code, c.code);
}

// The codes 326 and 340 lie directly outside the raised range and must come through unchanged even
// with Alt or Ctrl down. The last case shares Home's scan code 71 but has a character, so it stays
// '7' despite Shift.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCodes,
    testing::Values(KeyCase{"F1", 0, 59, 0, 315}, KeyCase{"LetterA", 'a', 0x1E, 0, 'a'},
                    KeyCase{"CapitalA", 'A', 0x1E, pc::LeftShiftDown, 'A'},
                    KeyCase{"CtrlC", 3, 0x2E, pc::CtrlDown, 3}, KeyCase{"Home", 0, 71, 0, 327},
                    KeyCase{"AltHome", 0, 71, pc::AltDown, 407},
                    KeyCase{"ShiftEnd", 0, 79, pc::RightShiftDown, 435},
                    KeyCase{"LeftShiftEnd", 0, 79, pc::LeftShiftDown, 435},
                    KeyCase{"CtrlDel", 0, 83, pc::CtrlDown, 459},
                    // Alt wins over the others, Shift over Ctrl.
                    KeyCase{"AltCtrlHome", 0, 71, pc::AltDown | pc::CtrlDown, 407},
                    KeyCase{"AltShiftCtrlPgDn", 0, 81,
                            pc::AltDown | pc::LeftShiftDown | pc::CtrlDown, 417},
                    KeyCase{"ShiftCtrlUp", 0, 72, pc::RightShiftDown | pc::CtrlDown, 428},
                    // Only 327..339 are raised.
                    KeyCase{"AltScan70", 0, 70, pc::AltDown, 326},
                    KeyCase{"CtrlScan84", 0, 84, pc::CtrlDown, 340},
                    KeyCase{"ShiftTab", 0, 15, pc::LeftShiftDown, 271},
                    KeyCase{"AltF1", 0, 104, pc::AltDown, 360},
                    KeyCase{"ShiftedDigitOnTheKeypad", '7', 71, pc::LeftShiftDown, '7'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardInput, ShiftStateIsReadFromTheBiosFlags) {
  KeyboardPc kb;
  struct {
    uint8_t flags;
    bool alt, ctrl, shift;
  } const cases[] = {
      {0x00, false, false, false},
      {pc::AltDown, true, false, false},
      {pc::CtrlDown, false, true, false},
      {pc::LeftShiftDown, false, false, true},
      {pc::RightShiftDown, false, false, true},
      {0xF0, false, false, false},  // the lock and insert states
      {0xFF, true, true, true},
  };
  // One reader serves all the rows, so an answer remembered from an earlier call would fail. The
  // flags are cast to int because a uint8_t would be printed as a character.
  for (const auto& c : cases) {
    kb.pc.keyboard().SetShiftFlags(c.flags);
    EXPECT_EQ(kb.reader().AltHeld(), c.alt) << int(c.flags);
    EXPECT_EQ(kb.reader().CtrlHeld(), c.ctrl) << int(c.flags);
    EXPECT_EQ(kb.reader().ShiftHeld(), c.shift) << int(c.flags);
  }
}

TEST(KeyboardInput, TheEnhancedKeyboardIsTakenFromTheBiosStatusAtConstruction) {
  for (uint8_t status : {0x00, 0x10}) {
    emulated::Machine pc;
    // The status byte has to be in place before input::Start, which constructs the reader.
    // KeyboardPc starts the modules in its own constructor, too early for this, so the steps are
    // written out here.
    pc.memory().SetBios(pc::BiosKeyboardStatus, status);
    runtime::Start();
    input::Start();
    EXPECT_EQ(input::MainKeyboard->EnhancedKeyboard, status != 0);
  }
}

TEST(KeyboardInput, InputWaitsWithAKeyAHalfReadKeyOrAPendingCode) {
  KeyboardPc kb;
  kb.pc.keyboard().SetFeeder(nullptr);  // polls find nothing rather than end the run
  input::KeyboardInput& reader = kb.reader();
  EXPECT_FALSE(reader.InputWaiting());
  kb.pc.keyboard().Push(0, 59);
  EXPECT_TRUE(reader.InputWaiting());
  // An extended key takes two reads: first 0, then the scan code. Between them the keyboard queue
  // no longer tells the whole story, yet input must still count as waiting.
  EXPECT_EQ(runtime::ReadKey(), 0);
  EXPECT_TRUE(reader.InputWaiting());  // its scan code is still to come
  EXPECT_EQ(runtime::ReadKey(), 59);
  EXPECT_FALSE(reader.InputWaiting());
  input::PendingQueueAccess::Fill(reader, 1, {'x'});
  EXPECT_TRUE(reader.InputWaiting());
}

TEST(KeyboardInput, PendingCodesComeFirstOldestFirstAndTheHeadWrapsAfterSlot30) {
  KeyboardPc kb;
  input::PendingQueueAccess::Fill(kb.reader(), 28, {'a', 'b', 'c', 'd', 'e'});  // 28..30, 1, 2
  // A key and a button down wait meanwhile; neither is looked at while the queue holds codes.
  kb.pc.keyboard().Push('k', 0x25);
  // Moved and pressed at time 0, so a reader that looked at the mouse first would answer with a
  // click and spend time on the double-click wait.
  kb.pc.mouse().MoveToCell(30, 10);
  kb.pc.mouse().Press(MouseButton::Left);
  std::vector<KeyCode> codes;
  for (int i = 0; i < 5; ++i)
    codes.push_back(kb.ReadOne().code);
  EXPECT_EQ(codes, (std::vector<KeyCode>{'a', 'b', 'c', 'd', 'e'}));
  EXPECT_EQ(kb.pc.clock().NowMs(), 0u);  // no double-click wait

  // Empty again: the button and then the key.
  kb.pc.clock().AdvanceMs(1000);
  // The release falls inside the double-click wait, which makes this a single click. Were the
  // button still down, the next read would return its repeat instead of 'k', since the mouse is
  // looked at before the keyboard.
  kb.pc.clock().At(1005, [&] { kb.pc.mouse().Release(MouseButton::Left); });
  EXPECT_EQ(kb.ReadOne().code, input::MouseLeft);
  EXPECT_EQ(kb.ReadOne().code, 'k');
}

namespace hooks {

// The hooks are plain functions without captures, so what they record lives in these globals. A
// test must reset both before it installs the hooks.
int waitCalls = 0;
std::vector<KeyCode> filtered;

void PushAKeyOnTheThirdPass() {
  // Compares with exactly 3, so one key is pushed however often the hook runs afterwards.
  if (++waitCalls == 3) emulated::Machine::Current().keyboard().Push('q', 0x10);
}

// Records the code before changing it in place, so the list shows what the reader passed in, while
// LastCode shows what the filter left.
void UpperCaseLetters(KeyCode& code) {
  filtered.push_back(code);
  if (code >= 'a' && code <= 'z') code = KeyCode(code - 'a' + 'A');
}

}  // namespace hooks

TEST(KeyboardInput, TheWaitHookRunsInEveryPassAndTheFilterSeesEveryCode) {
  KeyboardPc kb;
  // With the feeder removed an empty poll goes on waiting, and the wait hook is the only source of
  // the key.
  kb.pc.keyboard().SetFeeder(nullptr);
  hooks::waitCalls = 0;
  hooks::filtered.clear();
  kb.reader().WaitHook = hooks::PushAKeyOnTheThirdPass;
  kb.reader().CodeFilter = hooks::UpperCaseLetters;

  // Two passes find nothing; the hook's third call pushes 'q', which ends the wait and leaves the
  // filter as 'Q'.
  EXPECT_EQ(kb.ReadOne().code, 'Q');
  EXPECT_EQ(hooks::waitCalls, 3);

  input::PendingQueueAccess::Fill(kb.reader(), 1, {'z'});
  EXPECT_EQ(kb.ReadOne().code, 'Z');
  EXPECT_EQ(hooks::waitCalls, 3);  // a pending code needs no wait

  kb.pc.clock().SetMs(1000);
  kb.pc.mouse().Press(MouseButton::Right);
  kb.pc.clock().At(1010, [&] { kb.pc.mouse().Release(MouseButton::Right); });
  EXPECT_EQ(kb.ReadOne().code, input::MouseRight);
  // Keyboard, pending queue and mouse each went through the filter once, in the order they were
  // read.
  EXPECT_EQ(hooks::filtered, (std::vector<KeyCode>{'q', 'z', input::MouseRight}));
}

TEST(KeyboardInput, TheKeyClickSounds50HzFor5Ms) {
  KeyboardPc kb;
  kb.reader().KeyClick();
  // An ASSERT, because the lines below index the first sound and must not run on an empty list.
  ASSERT_EQ(kb.pc.speaker().Sounds().size(), 1u);
  EXPECT_EQ(kb.pc.speaker().Sounds()[0].divisor, 23863);  // 1193182 div 50
  EXPECT_EQ(kb.pc.speaker().Sounds()[0].hz, 50u);
  EXPECT_EQ(kb.pc.speaker().Sounds()[0].ms, 5u);
  EXPECT_FALSE(kb.pc.speaker().IsSounding());
}

TEST(KeyboardInput, WithClickOnEveryCodeClicksAfterItIsRecorded) {
  KeyboardPc kb;
  kb.reader().ClickOn = true;
  kb.user.Key('a').Click(5, 5);
  std::vector<keyboard_test::Read> reads = kb.ReadAll();
  EXPECT_EQ(CodesOf(reads), (std::vector<KeyCode>{'a', input::MouseLeft}));
  // One click for the key and one for the mouse code.
  ASSERT_EQ(kb.pc.speaker().Sounds().size(), 2u);
  for (const emulated::Sound& sound : kb.pc.speaker().Sounds()) {
    EXPECT_EQ(sound.hz, 50u);
    EXPECT_EQ(sound.ms, 5u);
  }
}

TEST(KeyboardInput, CtrlBreakEndsTheProgramWithCaretCAndExitCode255) {
  KeyboardPc kb;
  kb.user.Key('a').CtrlBreak().Key('b');
  std::vector<KeyCode> codes;
  // A loop of its own instead of ReadAll, which expects the run not to end and the user to have
  // finished. Here Ctrl+Break leaves the endless loop, and 'b' is never read.
  emulated::RunResult result = kb.pc.Run([&] {
    for (;;) {
      kb.reader().ReadNext();
      codes.push_back(kb.reader().LastCode());
    }
  });
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 255);
  EXPECT_EQ(codes, (std::vector<KeyCode>{'a'}));
  // The third character, a space, shows that nothing follows the caret and the C.
  EXPECT_EQ(test_support::TextAt(kb.pc, 1, 1, 3), "^C ");
}

// The mouse mode asked for, and the mode and button count the reader should then hold on that
// machine.
struct ModeCase {
  const char* name;
  emulated::Profile profile;
  uint8_t askedMode;
  uint8_t mode;
  uint8_t buttons;
};

emulated::Profile WithMouse(MouseDriver driver) {
  emulated::Profile profile;
  profile.mouse = driver;
  return profile;
}

emulated::Profile ResetAnswering(uint16_t bx) {
  emulated::Profile profile;
  profile.mouseResetButtons = bx;
  return profile;
}

class MouseModes : public testing::TestWithParam<ModeCase> {};

// When MouseButtonCodes is asked for, SetMouseMode is not called, so those cases check the mode
// that starting the module left. Without a driver the mode is 0 whatever was asked, and an unknown
// mode such as 3 also gives 0.
TEST_P(MouseModes, NeedADriverAndCopyItsButtons) {
  KeyboardPc kb{GetParam().profile};
  if (GetParam().askedMode != input::MouseButtonCodes)
    kb.reader().SetMouseMode(GetParam().askedMode);
  EXPECT_EQ(kb.reader().MouseMode, GetParam().mode);
  EXPECT_EQ(kb.reader().MouseButtons, GetParam().buttons);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, MouseModes,
    testing::Values(ModeCase{"None", WithMouse(MouseDriver::None), 2, 0, 0},
                    ModeCase{"BareIret", WithMouse(MouseDriver::BareIret), 2, 0, 0},
                    ModeCase{"TwoButtons", WithMouse(MouseDriver::TwoButtons), 2, 2, 2},
                    ModeCase{"ThreeButtons", WithMouse(MouseDriver::ThreeButtons), 2, 2, 3},
                    ModeCase{"ResetAnswersFFFF", ResetAnswering(0xFFFF), 2, 2, 255},
                    ModeCase{"SteeringIsKept", WithMouse(MouseDriver::TwoButtons), 1, 1, 2},
                    ModeCase{"SteeringWithoutDriver", WithMouse(MouseDriver::None), 1, 0, 0},
                    ModeCase{"Ignored", WithMouse(MouseDriver::TwoButtons), 0, 0, 2},
                    ModeCase{"Unknown", WithMouse(MouseDriver::TwoButtons), 3, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardInput, WithoutAMouseDriverItReadsOnlyTheKeyboard) {
  for (MouseDriver driver : {MouseDriver::None, MouseDriver::BareIret}) {
    KeyboardPc kb{WithMouse(driver)};
    // The emulated hardware is pressed, but no driver tells anyone.
    kb.pc.mouse().Press(MouseButton::Left);
    kb.user.Wait(50).Key(input::KeyEnter);
    std::vector<keyboard_test::Read> reads = kb.ReadAll();
    EXPECT_EQ(CodesOf(reads), (std::vector<KeyCode>{input::KeyEnter}));
    // Only the user's 50 ms have passed: the pressed button started no double-click wait.
    EXPECT_EQ(kb.pc.clock().NowMs(), 50u);
  }
}

TEST(KeyboardInput, ReadsAUsersKeysAndClicksInOrderWithTheirCells) {
  KeyboardPc kb;
  kb.user.Key(input::KeyTab)
      .Type("12")
      .AltKey(input::KeyHome)
      .CtrlKey(input::KeyDel)
      .ShiftKey(input::KeyEnd)
      .Key(input::KeyHome)
      .Click(10, 5)
      .DoubleClick(3, 4)
      .RightClick(70, 20)
      .Wait(500)
      .Hold(80, 25, 130)
      .Key(input::KeyF10);
  std::vector<keyboard_test::Read> reads = kb.ReadAll();
  EXPECT_EQ(
      CodesOf(reads),
      (std::vector<KeyCode>{input::KeyTab, '1', '2', 407, 459, 435, input::KeyHome,
                            input::MouseLeft, input::MouseLeftDouble, input::MouseRight,
                            input::MouseLeft, input::MouseLeft, input::MouseLeft, input::KeyF10}));
  // Stops the test if a code is missing, as the indexes below would then run past the end or name
  // the wrong read.
  ASSERT_EQ(reads.size(), 14u);
  using Cell = std::pair<int, int>;
  // Widens the byte coordinates to int, so that a failed comparison prints numbers and not
  // characters.
  auto cell = [&](size_t i) { return Cell(reads[i].column, reads[i].row); };
  EXPECT_EQ(cell(7), Cell(10, 5));
  EXPECT_EQ(cell(8), Cell(3, 4));
  EXPECT_EQ(cell(9), Cell(70, 20));
  EXPECT_EQ(cell(10), Cell(80, 25));
  // Held for 130 ms: the double-click wait, then a repeat every 20 ms until a pass sees it up.
  EXPECT_EQ(reads[11].atMs - reads[10].atMs, 20u);
  // Counted from the press, the three codes come at 100, 120 and 140 ms. The pass at 120 still
  // sees the button down; the one at 140 finds it up since 130.
  EXPECT_EQ(reads[12].atMs - reads[11].atMs, 20u);
}

}  // namespace
