// The form's run as the user drives it: the start, the command keys, clicks, hot keys, the codes
// that end a run, the mouse pointer, a second run, and the heap over many rebuilt forms.
#include "controls/form_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/navigation_keys.h"
#include "input/mouse_input.h"
#include "runtime/heap.h"
#include "tests/controls/form_fixture.h"

namespace form_test {
namespace {

using Calls = std::vector<std::string>;
using test_support::AttrsAt;

// Completes an expected call with its cell. A key event carries the cell of the mouse pointer, so
// At("C.Select 9") gives "C.Select 9 41,13" while the mouse has not been used.
std::string At(const std::string& call, const char* cell = PointerAtRest) {
  return call + " " + cell;
}

TEST_F(FormTest, RunDrawsEveryItemAndSelectsTheFirstWithNoEvent) {
  TestItem a(log, 'A', 10, 5), b(log, 'B', 20, 5), c(log, 'C', 30, 5);
  c.MakeInactive();
  // The command item is not a TestItem, so nothing that the form asks of it appears in the log.
  controls::NavigationKeys keys;
  form.Add(a);
  form.Add(b);
  form.Add(c);
  form.Add(keys);
  user.Key(input::KeyF10);

  EXPECT_EQ(Run(), controls::ActionFinish);
  // F10 asks A to leave before the command item's Select, and the finished run asks it again.
  EXPECT_EQ(log, (Calls{"A.Draw 0", "A.DrawLabel 0", "B.Draw 1", "B.DrawLabel 1", "C.Draw 2",
                        "C.DrawLabel 2", "A.Select 0 0,0", "A.Leave", "A.Leave"}));
  // Each item paints its four columns in the attribute of its state, so the screen confirms what
  // the log says: A focused, B normal, C inactive but still drawn.
  EXPECT_EQ(AttrsAt(pc, 10, 5, 4), "1F1F1F1F");
  EXPECT_EQ(AttrsAt(pc, 20, 5, 4), "07070707");
  EXPECT_EQ(AttrsAt(pc, 30, 5, 4), "47474747");
  EXPECT_TRUE(user.Done());
}

TEST_F(FormTest, FocusStartsOnTheFirstItemThatCanTakeIt) {
  TestItem x(log, 'X', 10, 5), a(log, 'A', 20, 5);
  // X is added first and is active, so only its CanFocus answer makes the start pass over it.
  x.canFocus = false;
  controls::NavigationKeys keys;
  form.Add(x);
  form.Add(a);
  form.Add(keys);
  user.Key(input::KeyEsc);

  EXPECT_EQ(Run(), controls::ActionCancel);
  EXPECT_EQ(CallsOf("Select"), Calls{"A.Select 0 0,0"});
}

TEST_F(FormTest, TabAndShiftTabGoRoundTheActiveItemsOnly) {
  TestItem a(log, 'A', 10, 5), b(log, 'B', 20, 5), c(log, 'C', 30, 5);
  b.MakeInactive();
  controls::NavigationKeys keys;
  form.Add(a);
  form.Add(b);
  form.Add(c);
  form.Add(keys);
  // The first Tab goes from A past inactive B to C, the second wraps from C round to A, and
  // Shift+Tab wraps back from A to C. Codes 9 and 271 in the log are the two keys.
  user.Key(input::KeyTab).Key(input::KeyTab).Key(input::KeyShiftTab).Key(input::KeyEsc);

  EXPECT_EQ(Run(), controls::ActionCancel);
  EXPECT_EQ(CallsOf("Select"),
            (Calls{"A.Select 0 0,0", At("C.Select 9"), At("A.Select 9"), At("C.Select 271")}));
}

TEST_F(FormTest, EscCancelsWithoutLeaveAndF10FinishesAfterIt) {
  TestItem a(log, 'A', 10, 5);
  controls::NavigationKeys keys;
  form.Add(a);
  form.Add(keys);
  struct Case {
    KeyCode key;
    FormAction result;
    Calls calls;
  } cases[] = {
      {input::KeyEsc, controls::ActionCancel, {}},
      {input::KeyF10, controls::ActionFinish, {"A.Leave", "A.Leave"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The same form runs once per case, and CallsAfterStart counts from the first start in the
    // log, so the calls of the case before must go first.
    log.clear();
    user.Key(c.key);
    EXPECT_EQ(Run(), c.result);
    EXPECT_EQ(CallsAfterStart(), c.calls);
  }
}

TEST_F(FormTest, ResultCodesEndTheRunAfterLeaveAndOtherActionsDoNot) {
  TestItem a(log, 'A', 10, 5);
  controls::NavigationKeys keys;
  form.Add(a);
  form.Add(keys);
  for (FormAction code = controls::FirstResultCode; code <= controls::LastResultCode; ++code) {
    SCOPED_TRACE(int(code));
    log.clear();
    // The focused item gives the code itself, so Leave is asked once, by the ending run. F10 goes
    // through the command item and asks twice.
    a.keyAnswers[input::KeyEnter] = code;
    user.Key(input::KeyEnter);
    EXPECT_EQ(Run(), code);
    EXPECT_EQ(CallsAfterStart(), (Calls{At("A.HandleKey 13"), "A.Leave"}));
  }
  for (FormAction code : {controls::ActionNone, controls::ActionRedraw, controls::ActionNotice,
                          controls::ActionLeave, FormAction(18), FormAction(255)}) {
    SCOPED_TRACE(int(code));
    a.keyAnswers[input::KeyEnter] = code;
    // The F10 behind Enter shows that the run went on: had the code ended it, the result would not
    // be ActionFinish and F10 would still be waiting at the end.
    user.Key(input::KeyEnter).Key(input::KeyF10);
    EXPECT_EQ(Run(), controls::ActionFinish);
  }
  EXPECT_TRUE(user.Done());
}

TEST_F(FormTest, LeaveIsAskedBeforeTheCommandAndBeforeTheMoveAndARefusalDropsTheKey) {
  TestItem a(log, 'A', 10, 5), b(log, 'B', 20, 5);
  controls::NavigationKeys keys;
  form.Add(a);
  form.Add(b);
  form.Add(keys);
  // Each Leave takes one answer from the front. The first Tab uses up false and is dropped; the
  // second gets true for the command and then false for the move. The third finds the list empty,
  // which counts as true both times, so B is selected.
  a.leaveAnswers = {false, true, false};
  user.Key(input::KeyTab).Key(input::KeyTab).Key(input::KeyTab).Key(input::KeyEsc);

  EXPECT_EQ(Run(), controls::ActionCancel);
  EXPECT_EQ(CallsAfterStart(), (Calls{"A.Leave",             // refused: the first Tab is dropped
                                      "A.Leave", "A.Leave",  // refused before the move
                                      "A.Leave", "A.Leave", At("B.Select 9")}));
}

TEST_F(FormTest, ClicksMoveTheFocusOrGoToTheFocusedItem) {
  TestItem a(log, 'A', 10, 5), b(log, 'B', 20, 5);
  controls::NavigationKeys keys;
  form.Add(a);
  form.Add(b);
  form.Add(keys);
  // B covers columns 20 to 23, so 21 and 23 both hit it, the latter on its last column. Moving the
  // focus by a click asks Leave once, where Tab asks twice, because no command item comes in
  // between.
  user.Click(21, 5).Click(23, 5).Click(50, 20).DoubleClick(10, 5).Key(input::KeyEsc);

  EXPECT_EQ(Run(), controls::ActionCancel);
  EXPECT_EQ(CallsAfterStart(), (Calls{"A.Leave", "B.Select 513 21,5",  // onto another item
                                      "B.HandleKey 513 23,5",          // on the focused one
                                      /* beside every item: nothing */
                                      "B.Leave", "A.Select 523 10,5"}));
}

// A double click on a focused cancel or help button goes to the button, which makes nothing of
// it; the flags that its hit set must not act on the Tab, Shift+Tab, F10 or click after it.
TEST_F(FormTest, ADoubleClickOnTheFocusedButtonLeavesNoPendingFlagForTheNextEvent) {
  for (FormAction pressResult : {controls::ActionCancel, controls::ActionHelp}) {
    SCOPED_TRACE(pressResult);
    log.clear();
    // Items and form are built anew for each result, as a second run of the same form would start
    // where the first one ended. B is added first and so has the focus when the double click
    // arrives.
    TestItem a(log, 'A', 10, 5), b(log, 'B', 20, 5);
    b.pressResult = pressResult;
    controls::NavigationKeys keys;
    controls::FormManager buttons;
    buttons.Add(b);
    buttons.Add(a);
    buttons.Add(keys);
    // Each double click lands on B while it has the focus, and B's HitTest sets the flag. A flag
    // still pending would make the Tab or the click on A cancel the run or ask for help, so the
    // focus would not move as the calls below require.
    user.DoubleClick(21, 5).Key(input::KeyTab).ShiftKey(input::KeyShiftTab).DoubleClick(21, 5);
    user.Click(11, 5).Key(input::KeyF10);

    EXPECT_EQ(Run(buttons), controls::ActionFinish);
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(CallsAfterStart(),
              (Calls{"B.HandleKey 523 21,5", "B.Leave", "B.Leave", "A.Select 9 21,5", "A.Leave",
                     "A.Leave", "B.Select 271 21,5", "B.HandleKey 523 21,5", "B.Leave",
                     "A.Select 513 11,5", "A.Leave", "A.Leave"}));
  }
}

TEST_F(FormTest, HotKeysMatchLowerCaseLettersAndTheEarlierItemWins) {
  TestItem a(log, 'A', 10, 5), b(log, 'B', 20, 5), c(log, 'C', 30, 5), d(log, 'D', 40, 5);
  b.SetHotKey('B');
  c.SetHotKey('B');
  d.SetHotKey(input::KeyTab);  // an item's own key wins over the command item's
  controls::NavigationKeys keys;
  // The command item's own keys match in lower case too: the "q" typed last finishes the run.
  keys.FinishKey = 'Q';
  form.Add(a);
  form.Add(b);
  form.Add(c);
  form.Add(d);
  form.Add(keys);
  // The typed "b" is code 98 and matches the hot key 'B' of both B and C; B was added earlier and
  // takes it. Tab then goes to D instead of moving on to C.
  user.Type("b").Key(input::KeyTab).Type("q");

  EXPECT_EQ(Run(), controls::ActionFinish);
  // The item gets the key as it was pressed.
  EXPECT_EQ(CallsOf("Select"), (Calls{"A.Select 0 0,0", At("B.Select 98"), At("D.Select 9")}));
}

// Turns F5 into the code that ends a run at once.
class EndingForm : public controls::FormManager {
 public:
  // Changing the key by reference is enough, because the run goes on with the changed code. Other
  // keys pass through as they came.
  void FilterEvent(KeyCode& key, uint8_t&, uint8_t&) override {
    if (key == input::KeyF5) key = input::EndFormCode;
  }
};

// A global, because the hook is a plain procedure and its lambda cannot capture a local counter.
int keyHookCalls = 0;

TEST_F(FormTest, TheEndCodeCancelsBeforeTheKeyHookIsAsked) {
  TestItem a(log, 'A', 10, 5);
  EndingForm ending;
  ending.Add(a);
  keyHookCalls = 0;
  ending.OnKey = [](KeyCode&, uint8_t&, uint8_t&, int16_t&) -> FormAction {
    ++keyHookCalls;
    return controls::ActionNone;
  };
  user.Type("x").Key(input::KeyF5);

  EXPECT_EQ(Run(ending), controls::ActionCancel);
  // Only "x" is counted. F5 has become the end code by the time the hook would be asked, and A
  // gets neither a HandleKey nor a Leave for it.
  EXPECT_EQ(keyHookCalls, 1);
  EXPECT_EQ(CallsAfterStart(), Calls{At("A.HandleKey 120")});
}

TEST_F(FormTest, ThePointerIsShownForTheRunAndPutBackAsItWas) {
  TestItem a(log, 'A', 10, 5);
  controls::NavigationKeys keys;
  form.Add(a);
  form.Add(keys);
  // The hidden case has to come first: the second pass shows the pointer and nothing hides it
  // again.
  for (bool shownBefore : {false, true}) {
    SCOPED_TRACE(shownBefore);
    if (shownBefore) input::MainMouse->Show();
    // The item keeps this flag between runs, so without the reset the second pass would succeed on
    // what the first one recorded.
    a.pointerShownInSelect = false;
    user.Key(input::KeyF10);
    EXPECT_EQ(Run(), controls::ActionFinish);
    EXPECT_TRUE(a.pointerShownInSelect);
    // The emulated mouse and the input module's own record are checked separately, since the two
    // could disagree after the run.
    EXPECT_EQ(pc.mouse().PointerShown(), shownBefore);
    EXPECT_EQ(input::MainMouse->IsShown(), shownBefore);
  }
}

TEST_F(FormTest, ASecondRunStartsOnTheItemFocusedWhenTheFirstEnded) {
  TestItem a(log, 'A', 10, 5), b(log, 'B', 20, 5);
  controls::NavigationKeys keys;
  form.Add(a);
  form.Add(b);
  form.Add(keys);
  user.Key(input::KeyTab).Key(input::KeyF10);
  ASSERT_EQ(Run(), controls::ActionFinish);

  log.clear();
  user.Key(input::KeyEsc);
  EXPECT_EQ(Run(), controls::ActionCancel);
  // B is drawn as focused from the start, and its Select carries key 0 and cell 0,0 because no
  // event led to it.
  EXPECT_EQ(log,
            (Calls{"A.Draw 1", "A.DrawLabel 1", "B.Draw 0", "B.DrawLabel 0", "B.Select 0 0,0"}));
}

TEST_F(FormTest, AFormWithNothingToFocusCancelsAtOnce) {
  TestItem x(log, 'X', 10, 5);
  x.canFocus = false;
  controls::NavigationKeys keys;
  controls::FormManager empty;
  form.Add(x);
  form.Add(keys);
  // This key stays queued through both runs. Done is false at the end only because each run gave
  // up before reading any input.
  user.Key(input::KeyF10);
  for (controls::FormManager* nothingToFocus : {&empty, &form}) {
    EXPECT_EQ(Run(*nothingToFocus), controls::ActionCancel);
    EXPECT_FALSE(pc.mouse().PointerShown());
  }
  EXPECT_EQ(CallsOf("Select"), Calls{});
  EXPECT_FALSE(user.Done());  // no key was read
}

TEST_F(FormTest, WithNoActiveItemToMoveToTheFocusStays) {
  TestItem a(log, 'A', 10, 5);
  // Tab and Shift+Tab look for an active item and find none, not even A itself, so A is neither
  // moved from nor selected again. F10 still works from there.
  a.MakeInactive();  // it can still hold the focus when a run starts
  controls::NavigationKeys keys;
  form.Add(a);
  form.Add(keys);
  user.Key(input::KeyTab).Key(input::KeyShiftTab).Key(input::KeyF10);

  EXPECT_EQ(Run(), controls::ActionFinish);
  EXPECT_EQ(CallsOf("Select"), Calls{"A.Select 0 0,0"});
  EXPECT_TRUE(user.Done());
}

TEST_F(FormTest, AThousandRebuiltFormsLeaveTheHeapAsTheFirstDid) {
  TestItem a(log, 'A', 10, 5), b(log, 'B', 20, 5);
  controls::NavigationKeys keys;
  uint32_t freeBefore = runtime::FreeBytes();
  uint32_t freeAfterFirst = 0;
  for (int pass = 0; pass < 1000; ++pass) {
    {
      // The inner block destroys the form before the heap is measured, while the items outlive
      // every form that refers to them.
      controls::FormManager rebuilt;
      rebuilt.Add(a);
      rebuilt.Add(b);
      rebuilt.Add(keys);
      // Without this check the test could succeed for nothing: if the nodes were kept elsewhere,
      // the free bytes would never change.
      ASSERT_LT(runtime::FreeBytes(), freeBefore);  // the nodes are on the heap
      user.Key(input::KeyTab).Key(input::KeyF10);
      ASSERT_EQ(Run(rebuilt), controls::ActionFinish);
    }
    if (pass == 0) freeAfterFirst = runtime::FreeBytes();
  }
  // Comparing the last pass with the first catches a leak that grows with each form; comparing the
  // first with the start catches a block taken once and kept.
  EXPECT_EQ(runtime::FreeBytes(), freeAfterFirst);
  EXPECT_EQ(freeAfterFirst, freeBefore);
}

}  // namespace
}  // namespace form_test
