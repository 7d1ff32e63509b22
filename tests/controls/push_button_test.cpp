/*
 * Draws push buttons on an emulated PC and checks them by reading back characters, colour
 * attributes and the cursor from its screen. The earlier tests call a button directly, while the
 * later ones queue keys and clicks and let a form dispatch them, so that focus, results and help
 * requests are checked together. Each fixture starts the toolkit on its own machine and then fills
 * the screen with a known character and attribute, against which drawn and untouched cells can be
 * told apart. Hit tests and hot-key queries also change two global pending flags, so the order of
 * those calls matters.
 */
#include "controls/push_button.h"
#include "controls/toolkit.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "controls/field_style.h"
#include "controls/form_manager.h"
#include "controls/navigation_keys.h"
#include "input/input_module.h"
#include "platform/emulated/machine.h"
#include "runtime/runtime.h"
#include "screen/colour_scheme.h"
#include "screen/display_info.h"
#include "screen/screen_kit.h"
#include "tests/support/bios_calls.h"
#include "tests/support/test_text.h"
#include "tests/support/user_input.h"

namespace {

using controls::FormAction;
using controls::PushButton;
using test_support::AttrsAt;
using test_support::FromStd;
using test_support::TextAt;

// The shadow row under the face uses the upper half and the cell right of the caption the lower
// half. The shadow colour is the foreground and the screen's colour the background, so the shadow
// looks half a row high.
constexpr char UpperHalfBlock = char(0xDF);
constexpr char LowerHalfBlock = char(0xDC);

class PushButtonTest : public testing::Test {
 protected:
  // The member pc is built before this body runs, so the machine exists by the time the toolkit
  // starts.
  explicit PushButtonTest(emulated::Profile profile = {}) : pc(std::move(profile)) {
    controls::StartToolkit();
  }

  emulated::Machine pc;
};

// The screen under the buttons: light grey on blue, so that the shadow's background shows.
class OnBlue : public PushButtonTest {
 protected:
  // The base constructor has already started the toolkit, which must come before MainScreen is
  // used here.
  OnBlue() { screen::MainScreen->Clear(0x17, '.'); }
};

TEST_F(OnBlue, ExitButtonCoversItsCaptionAndCastsAHalfBlockShadow) {
  // Six characters from column 60 put the face on columns 60 to 65 and the side shadow on 66.
  PushButton exit{60, 21, FromStd(" Exit "), controls::ActionCancel};
  exit.Draw(controls::Focused);
  EXPECT_EQ(TextAt(pc, 60, 21, 7), std::string(" Exit ") + LowerHalfBlock);
  EXPECT_EQ(AttrsAt(pc, 60, 21, 7), "2F2F2F2F2F2F10");  // white on green, black on blue
  // Read from column 59: two untouched dots, the shadow on 61 to 66, one column right of the face,
  // then a dot at 67.
  EXPECT_EQ(TextAt(pc, 59, 22, 9), ".." + std::string(6, UpperHalfBlock) + ".");
  EXPECT_EQ(AttrsAt(pc, 59, 22, 9), "171710101010101017");
  EXPECT_EQ(TextAt(pc, 59, 21, 1), ".");
  // The middle is first + (last - first) div 2, here 60 + 5 div 2 = 62.
  EXPECT_EQ(pc.cursor().column, 62);
  EXPECT_EQ(pc.cursor().row, 21);

  // Drawn again, the shadow reads its own background and keeps its colour.
  exit.Draw(controls::Normal);
  EXPECT_EQ(AttrsAt(pc, 60, 21, 7), "20202020202010");
  EXPECT_EQ(AttrsAt(pc, 61, 22, 6), "101010101010");

  // The caption row from left to right hits; the shadow does not.
  struct Case {
    uint8_t column, row;
    bool hits;
  } cases[] = {{60, 21, true},  {63, 21, true},  {65, 21, true},  {59, 21, false},
               {66, 21, false}, {61, 22, false}, {66, 22, false}, {62, 20, false}};
  for (const Case& c : cases) {
    // The casts make the trace print numbers, since a uint8_t would be streamed as a character.
    SCOPED_TRACE(testing::Message() << int(c.column) << "," << int(c.row));
    EXPECT_EQ(exit.HitTest(c.column, c.row), c.hits);
  }
}

TEST_F(OnBlue, CursorStandsInTheMiddleOfTheFaceOnlyWhenFocused) {
  // Parks the cursor away from the button, so that a normal draw can be seen to leave it alone.
  test_support::SetHardwareCursor(1, 1);
  PushButton ok{10, 5, FromStd("OK"), 9};
  ok.Draw(controls::Normal);
  EXPECT_EQ(pc.cursor().column, 1);
  ok.Draw(controls::Focused);
  EXPECT_EQ(pc.cursor().column, 10);  // 10 + (11 - 10) div 2
  EXPECT_EQ(pc.cursor().row, 5);
}

TEST_F(OnBlue, ALongCaptionIsDrawnCutWhileTheFaceKeepsItsWholeWidth) {
  const std::string caption = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 characters
  PushButton wide{10, 5, FromStd(caption), 9};
  wide.Draw(controls::Normal);
  // Only 25 letters appear. The other five face cells, columns 35 to 39, still show the fixture's
  // dots, and the side shadow follows at column 40.
  EXPECT_EQ(TextAt(pc, 10, 5, 31), caption.substr(0, 25) + "....." + LowerHalfBlock);
  EXPECT_EQ(TextAt(pc, 11, 6, 30), std::string(30, UpperHalfBlock));
  // The hit area follows the caption's full length, not the letters drawn: 10 + 30 - 1 = 39 is its
  // last column.
  EXPECT_TRUE(wide.HitTest(39, 5));
  EXPECT_FALSE(wide.HitTest(40, 5));
}

TEST_F(OnBlue, TildesTakeNoColumnAndMarkTheHotLetter) {
  // Eight characters with two tildes leave six columns, so face, shadow and hit area match those
  // of the plain caption.
  PushButton exit{60, 21, FromStd(" ~E~xit "), controls::ActionCancel};
  exit.Draw(controls::Normal);
  EXPECT_EQ(TextAt(pc, 60, 21, 7), std::string(" Exit ") + LowerHalfBlock);
  EXPECT_EQ(AttrsAt(pc, 60, 21, 6), "202E20202020");  // yellow E on green
  EXPECT_TRUE(exit.HitTest(65, 21));
  EXPECT_FALSE(exit.HitTest(66, 21));
  exit.Draw(controls::Focused);
  EXPECT_EQ(AttrsAt(pc, 60, 21, 6), "2F2E2F2F2F2F");
  EXPECT_EQ(pc.cursor().column, 62);
}

TEST_F(OnBlue, AHotColourOfZeroKeepsTheColoursOnTheScreen) {
  // The arguments are the normal colour and its hot colour, then the focused colour and its hot
  // colour. With the hot colour zero, the E at column 61 keeps 17 from the fixture's fill while
  // its neighbours turn 20.
  controls::MainFieldStyle->SetButtonColours(0x20, 0x00, 0x2F, 0x00);
  PushButton exit{60, 21, FromStd(" ~E~xit "), controls::ActionCancel};
  exit.Draw(controls::Normal);
  EXPECT_EQ(TextAt(pc, 60, 21, 6), " Exit ");
  EXPECT_EQ(AttrsAt(pc, 60, 21, 6), "201720202020");
}

class OnMonochrome : public PushButtonTest {
 protected:
  OnMonochrome() : PushButtonTest(emulated::Profile::VgaMono()) {
    screen::MainScreen->Clear(0x70, '.');
  }
};

TEST_F(OnMonochrome, TheShadowIsDarkGreyOverTheBackground) {
  PushButton exit{60, 21, FromStd(" Exit "), controls::ActionCancel};
  exit.Draw(controls::Focused);
  // The shadow keeps background 7 of the 70 fill and takes foreground 8, which gives 78. On the
  // blue screen the same cell becomes 10.
  EXPECT_EQ(AttrsAt(pc, 60, 21, 7), "0F0F0F0F0F0F78");
  EXPECT_EQ(AttrsAt(pc, 61, 22, 6), "787878787878");
}

TEST_F(OnBlue, SelectAndHandleKeyAnswerTheResultForTheirKeys) {
  PushButton check{10, 5, FromStd("~C~heck"), 9};
  check.SetHotKey('C');
  struct Case {
    input::KeyCode key;
    FormAction select, handle;
  } cases[] = {
      {'C', 9, controls::ActionNone},
      {'c', 9, controls::ActionNone},  // Select takes a lower-case letter as upper case
      {input::MouseLeft, 9, 9},
      {input::KeyEnter, controls::ActionNone, 9},
      {input::KeyTab, controls::ActionNone, controls::ActionNone},
      {input::MouseLeftDouble, controls::ActionNone, controls::ActionNone},
      {0, controls::ActionNone, controls::ActionNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Position 10,5 lies on the button, so the mouse rows test the kind of event and not a miss.
    EXPECT_EQ(check.Select(c.key, 10, 5), c.select);
    EXPECT_EQ(check.HandleKey(c.key, 10, 5), c.handle);
  }
  // The test never calls Draw itself, so these focused colours come from the calls in the loop.
  EXPECT_EQ(AttrsAt(pc, 10, 5, 2), "2E2F");  // Select draws the button focused
  EXPECT_TRUE(check.IsHotKey('C'));
  EXPECT_FALSE(check.IsHotKey('c'));  // the form converts before it asks
}

TEST_F(OnBlue, ButtonWithoutHotKeyIsNeverFoundByAKey) {
  PushButton plain{10, 5, FromStd("Plain"), 9};
  // Key 0 is tried so that a button with no hot key cannot match an event that carries no key.
  EXPECT_EQ(plain.Select(0, 0, 0), controls::ActionNone);
  EXPECT_FALSE(plain.IsHotKey('P'));
  EXPECT_FALSE(plain.IsHotKey(input::KeyEnter));
}

TEST_F(OnBlue, HitsAndHotKeysAssignBothPendingFlags) {
  PushButton cancel{10, 5, FromStd("Cancel"), controls::ActionCancel};
  PushButton help{10, 7, FromStd("Help"), controls::ActionHelp};
  PushButton ok{10, 9, FromStd("OK"), 9};
  cancel.SetHotKey('C');
  help.SetHotKey('H');
  ok.SetHotKey('O');
  struct Step {
    bool hit;  // the event finds the button
    bool cancel, help;
  };
  // The query is evaluated as an argument before this body runs, so the flags are read after it
  // has changed them. The steps build on each other: each starts from the flags the previous one
  // left.
  auto expectFlags = [](Step step, bool found) {
    EXPECT_EQ(found, step.hit);
    EXPECT_EQ(controls::CancelPending, step.cancel);
    EXPECT_EQ(controls::HelpPending, step.help);
  };
  expectFlags({true, true, false}, cancel.HitTest(12, 5));
  expectFlags({true, false, true}, help.HitTest(10, 7));  // clears CancelPending
  // The face of OK covers only columns 10 and 11, so column 20 misses and HelpPending stays set
  // from the step before.
  expectFlags({false, false, true}, ok.HitTest(20, 9));   // a miss leaves the flags
  expectFlags({true, false, false}, ok.HitTest(11, 9));
  expectFlags({true, true, false}, cancel.IsHotKey('C'));
  expectFlags({false, true, false}, help.IsHotKey('X'));
  expectFlags({true, false, true}, help.IsHotKey('H'));
  expectFlags({true, false, false}, ok.IsHotKey('O'));
}

// Three buttons and the form's command keys, as the shell lays them out.
class ButtonForm : public OnBlue {
 protected:
  ButtonForm() {
    check.SetHotKey('C');
    exit.SetHotKey('X');
    help.SetHotKey('H');
    check.SetId(1);
    drive.SetId(2);
    // Tab follows the order of adding: check, drive, exit, help.
    for (controls::FieldItem* item :
         std::initializer_list<controls::FieldItem*>{&check, &drive, &exit, &help, &keys})
      form.Add(*item);
    form.OnHelp = [](int16_t id) { helpIds += std::to_string(id) + " "; };
    // The string is static and outlives each fixture, so text from an earlier test must be
    // cleared.
    helpIds.clear();
  }

  // Queue the input before calling this. The action stays ActionNone unless form.Run returns, and
  // the emulated run must not report that it ended.
  FormAction Run() {
    FormAction action = controls::ActionNone;
    emulated::RunResult result = pc.Run([&] { action = form.Run(); });
    EXPECT_FALSE(result.ended);
    return action;
  }

  // Static so that the OnHelp lambda can reach it without a capture.
  static inline std::string helpIds;

  test_support::UserInput user{pc};
  PushButton check{10, 21, FromStd(" ~C~heck "), 9};
  PushButton drive{20, 21, FromStd(" Drive "), controls::ActionFinish};
  PushButton exit{30, 21, FromStd(" E~x~it "), controls::ActionCancel};
  PushButton help{40, 21, FromStd(" ~H~elp "), controls::ActionHelp};
  controls::NavigationKeys keys;
  // Declared last and therefore destroyed first, while the buttons and keys added to it still
  // exist.
  controls::FormManager form;
};

TEST_F(ButtonForm, EnterOnTheFocusedButtonEndsWithItsResultAfterLeave) {
  user.Key(input::KeyEnter);
  EXPECT_EQ(Run(), 9);
  EXPECT_TRUE(user.Done());
  EXPECT_EQ(AttrsAt(pc, 10, 21, 1), "20");  // Leave drew it normal again
}

TEST_F(ButtonForm, TabOnlyMovesTheFocusAndAResultThreeEndsLikeF10) {
  user.Key(input::KeyTab).Key(input::KeyEnter);
  EXPECT_EQ(Run(), controls::ActionFinish);
  EXPECT_TRUE(user.Done());
  EXPECT_EQ(AttrsAt(pc, 20, 21, 1), "20");
}

TEST_F(ButtonForm, AClickOrHotKeyOnAnotherButtonEndsWithItsResult) {
  // Column 24 lies on Drive, whose seven characters cover 20 to 26.
  user.Click(24, 21);
  EXPECT_EQ(Run(), controls::ActionFinish);
  EXPECT_EQ(AttrsAt(pc, 20, 21, 1), "20");
  // Tab moves the focus first, so the hot key has to bring it back to check from another button.
  user.Key(input::KeyTab).Key('c');  // the hot key in lower case
  EXPECT_EQ(Run(), 9);
  EXPECT_TRUE(user.Done());
}

TEST_F(ButtonForm, ACancelButtonEndsWithFourWithoutLeaveOrMovingTheFocus) {
  // Tab puts the focus on Drive, then the click lands on Exit, which covers columns 30 to 35.
  user.Key(input::KeyTab).Click(32, 21);
  EXPECT_EQ(Run(), controls::ActionCancel);
  EXPECT_EQ(AttrsAt(pc, 20, 21, 1), "2F");  // Drive kept the focus, still drawn focused
  EXPECT_EQ(AttrsAt(pc, 30, 21, 1), "20");
  // The form has used up the flag by the time it returns, so the next run does not start with a
  // cancel pending.
  EXPECT_FALSE(controls::CancelPending);
  user.Key('x');
  EXPECT_EQ(Run(), controls::ActionCancel);
  EXPECT_EQ(AttrsAt(pc, 20, 21, 1), "2F");
  user.Key(input::KeyEnter);  // the next run starts where the focus stayed
  EXPECT_EQ(Run(), controls::ActionFinish);
  EXPECT_TRUE(user.Done());
}

TEST_F(ButtonForm, AHelpButtonAsksHelpForTheFocusedItemAndTheFocusStays) {
  user.Key(input::KeyTab).Click(42, 21).Key('h').Key(input::KeyEnter);
  EXPECT_EQ(Run(), controls::ActionFinish);
  // The click and the hot key each ask for help once, and both report id 2, that of the focused
  // Drive, not one of the help button. Enter then still reaches Drive and ends the form.
  EXPECT_EQ(helpIds, "2 2 ");
  EXPECT_EQ(AttrsAt(pc, 40, 21, 1), "20");
  EXPECT_FALSE(controls::HelpPending);
  EXPECT_TRUE(user.Done());
}

TEST_F(ButtonForm, EnterOnAFocusedCancelButtonEndsWithFour) {
  // Two Tabs go from check over Drive to Exit. Here the cancel button itself holds the focus, so
  // it stays drawn focused, unlike a button that ends the form with an ordinary result.
  user.Key(input::KeyTab).Key(input::KeyTab).Key(input::KeyEnter);
  EXPECT_EQ(Run(), controls::ActionCancel);
  EXPECT_EQ(AttrsAt(pc, 30, 21, 1), "2F");  // no Leave
  EXPECT_TRUE(user.Done());
}

}  // namespace
