// The owner's view of a form run: the four hooks and how an id that a hook changes sends the
// focus elsewhere, help and the last item with an id, the flags of buttons that cancel or ask for
// help, and notices.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "controls/form_manager.h"
#include "controls/navigation_keys.h"
#include "platform/emulated/speaker.h"
#include "tests/controls/form_fixture.h"

namespace form_test {
namespace {

using Calls = std::vector<std::string>;

std::string At(const std::string& call, const char* cell = PointerAtRest) {
  return call + " " + cell;
}

// What the hooks log, and how they answer. Hooks are plain procedures, so they reach this
// through a global.
struct Hooks {
  Calls log;
  std::map<KeyCode, int16_t> keyRedirects;  // key → the id that the key hook names
  std::map<KeyCode, FormAction> keyAnswers;
  std::map<int16_t, int16_t> leaveRedirects;  // id left → the id named
  std::map<int16_t, int16_t> enterRedirects;  // id entered → the id named
  std::map<int16_t, FormAction> enterAnswers;
  std::vector<int16_t> helpIds;
};
Hooks hooks;

void InstallHooks(controls::FormManager& form) {
  form.OnKey = [](KeyCode& key, uint8_t&, uint8_t&, int16_t& id) -> FormAction {
    hooks.log.push_back("OnKey " + std::to_string(key) + " " + std::to_string(id));
    if (auto to = hooks.keyRedirects.find(key); to != hooks.keyRedirects.end()) id = to->second;
    auto answer = hooks.keyAnswers.find(key);
    return answer == hooks.keyAnswers.end() ? controls::ActionNone : answer->second;
  };
  form.OnLeave = [](int16_t& id) -> FormAction {
    hooks.log.push_back("OnLeave " + std::to_string(id));
    if (auto to = hooks.leaveRedirects.find(id); to != hooks.leaveRedirects.end()) id = to->second;
    return controls::ActionNone;
  };
  form.OnEnter = [](int16_t& id, int16_t previousId) -> FormAction {
    hooks.log.push_back("OnEnter " + std::to_string(id) + " " + std::to_string(previousId));
    auto answer = hooks.enterAnswers.find(id);
    if (auto to = hooks.enterRedirects.find(id); to != hooks.enterRedirects.end()) id = to->second;
    return answer == hooks.enterAnswers.end() ? controls::ActionNone : answer->second;
  };
  form.OnHelp = [](int16_t id) { hooks.helpIds.push_back(id); };
}

// Items A, B and C with ids 1, 2 and 3 in a row, and the command keys, in a form with the hooks.
struct ThreeItems {
  explicit ThreeItems(std::vector<std::string>& log)
      : a(log, 'A', 10, 5), b(log, 'B', 20, 5), c(log, 'C', 30, 5) {
    a.SetId(1);
    b.SetId(2);
    c.SetId(3);
    InstallHooks(form);
    form.Add(a);
    form.Add(b);
    form.Add(c);
    form.Add(keys);
  }

  TestItem a, b, c;
  controls::NavigationKeys keys;
  controls::FormManager form;
};

class FormHooksTest : public FormTest {
 protected:
  FormHooksTest() { hooks = {}; }
};

TEST_F(FormHooksTest, HooksSeeEveryEventAndEveryMoveOfTheFocus) {
  ThreeItems items(log);
  user.Key(input::KeyTab).Type("x").Key(input::KeyEsc);

  EXPECT_EQ(Run(items.form), controls::ActionCancel);
  EXPECT_EQ(hooks.log, (Calls{"OnKey 9 1", "OnLeave 1", "OnLeave 1", "OnEnter 2 1", "OnKey 120 2",
                              "OnKey 27 2"}));
}

struct RedirectCase {
  const char* name;
  std::map<KeyCode, int16_t> keyRedirects;
  std::map<int16_t, int16_t> leaveRedirects;
  std::map<int16_t, int16_t> enterRedirects;
  bool cInactive;
  Calls calls;  // of the items, after the run's start, for one Tab
};

TEST_F(FormHooksTest, AnIdChangedByAHookSendsTheFocusToThatItem) {
  const RedirectCase cases[] = {
      {"key hook", {{input::KeyTab, 3}}, {}, {}, false, {"A.Leave", At("C.Select 9")}},
      // Leaving A for the command item: C takes the focus with the key instead.
      {"leave hook", {}, {{1, 3}}, {}, false, {"A.Leave", At("C.Select 9")}},
      // B is entered and passed over: neither selected nor left.
      {"enter hook", {}, {}, {{2, 3}}, false, {"A.Leave", "A.Leave", At("C.Select 9")}},
      // Ids that cannot be followed: the focus goes where it would have gone.
      {"leave hook, no such id",
       {},
       {{1, 99}},
       {},
       false,
       {"A.Leave", "A.Leave", At("B.Select 9")}},
      {"enter hook, no such id",
       {},
       {},
       {{2, 99}},
       false,
       {"A.Leave", "A.Leave", At("B.Select 9")}},
      {"enter hook, inactive item",
       {},
       {},
       {{2, 3}},
       true,
       {"A.Leave", "A.Leave", At("B.Select 9")}},
      // Back and forth without end: after a while the item last entered keeps the focus.
      {"enter hooks in a circle",
       {},
       {},
       {{2, 3}, {3, 2}},
       false,
       {"A.Leave", "A.Leave", At("B.Select 9")}},
  };
  for (const RedirectCase& test : cases) {
    SCOPED_TRACE(test.name);
    log.clear();
    ThreeItems items(log);
    if (test.cInactive) items.c.MakeInactive();
    hooks = {};
    hooks.keyRedirects = test.keyRedirects;
    hooks.leaveRedirects = test.leaveRedirects;
    hooks.enterRedirects = test.enterRedirects;
    user.Key(input::KeyTab).Key(input::KeyEsc);
    EXPECT_EQ(Run(items.form), controls::ActionCancel);
    EXPECT_EQ(CallsAfterStart(), test.calls);
  }
}

TEST_F(FormHooksTest, TheItemAnEnterHookSentTheFocusToIsTheOneEntered) {
  ThreeItems items(log);
  hooks.enterRedirects[2] = 3;
  user.Key(input::KeyTab).Key(input::KeyTab).Key(input::KeyEsc);

  EXPECT_EQ(Run(items.form), controls::ActionCancel);
  EXPECT_EQ(CallsOf("Select"), (Calls{"A.Select 0 0,0", At("C.Select 9"), At("A.Select 9")}));
  EXPECT_EQ(hooks.log, (Calls{"OnKey 9 1", "OnLeave 1", "OnLeave 1", "OnEnter 2 1", "OnEnter 3 1",
                              "OnKey 9 3", "OnLeave 3", "OnLeave 3", "OnEnter 1 3", "OnKey 27 1"}));
}

TEST_F(FormHooksTest, HookAnswersEndTheRunOrRedrawIt) {
  struct Case {
    const char* name;
    std::map<KeyCode, FormAction> keyAnswers;
    std::map<int16_t, FormAction> enterAnswers;
    KeyCode key;
    FormAction result;
    Calls calls;
  } cases[] = {
      {"key hook ends", {{input::KeyF5, 12}}, {}, input::KeyF5, 12, {"A.Leave"}},
      {"key hook cancels",
       {{input::KeyF5, controls::ActionCancel}},
       {},
       input::KeyF5,
       controls::ActionCancel,
       {}},
      {"enter hook ends", {}, {{2, 9}}, input::KeyTab, 9, {"A.Leave", "A.Leave", "B.Leave"}},
      {"enter hook cancels",
       {},
       {{2, controls::ActionCancel}},
       input::KeyTab,
       controls::ActionCancel,
       {"A.Leave", "A.Leave"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    log.clear();
    ThreeItems items(log);
    hooks = {};
    hooks.keyAnswers = test.keyAnswers;
    hooks.enterAnswers = test.enterAnswers;
    user.Key(test.key);
    EXPECT_EQ(Run(items.form), test.result);
    EXPECT_EQ(CallsAfterStart(), test.calls);
  }

  log.clear();
  ThreeItems items(log);
  hooks = {};
  hooks.keyAnswers[input::KeyF5] = controls::ActionRedraw;
  user.Key(input::KeyF5).Key(input::KeyEsc);
  EXPECT_EQ(Run(items.form), controls::ActionCancel);
  // Drawn again, and the key still goes on to the focused item.
  EXPECT_EQ(CallsAfterStart(), (Calls{"A.Draw 0", "A.DrawLabel 0", "B.Draw 1", "B.DrawLabel 1",
                                      "C.Draw 1", "C.DrawLabel 1", At("A.HandleKey 319")}));
}

TEST_F(FormHooksTest, HelpBeepsByDefault) {
  TestItem a(log, 'A', 10, 5);
  a.keyAnswers[input::KeyF1] = controls::ActionHelp;
  form.Add(a);
  user.Key(input::KeyF1).Key(input::KeyF1);

  EXPECT_FALSE(Run().has_value());
  ASSERT_EQ(pc.speaker().Sounds().size(), 2u);
  for (const emulated::Sound& sound : pc.speaker().Sounds()) {
    EXPECT_EQ(sound.hz, 2002u);  // the beep's 2000 Hz as the timer's divisor gives it
    EXPECT_EQ(sound.ms, 100u);
  }
  // Without an id to go back to, the focused item is selected again where it is.
  EXPECT_EQ(CallsAfterStart(), (Calls{At("A.HandleKey 315"), At("A.Select 0"),
                                      At("A.HandleKey 315"), At("A.Select 0")}));
}

TEST_F(FormHooksTest, HelpSendsTheFocusBackToTheLastItemWithAnId) {
  ThreeItems items(log);
  items.b.SetId(0);
  items.b.keyAnswers[input::KeyF1] = controls::ActionHelp;
  user.Key(input::KeyTab).Key(input::KeyF1).Key(input::KeyTab).Key(input::KeyEsc);

  EXPECT_EQ(Run(items.form), controls::ActionCancel);
  EXPECT_EQ(hooks.helpIds, std::vector<int16_t>{1});
  EXPECT_EQ(CallsAfterStart(),
            (Calls{"A.Leave", "A.Leave", At("B.Select 9"), At("B.HandleKey 315"), "B.Leave",
                   At("A.Select 0"), "A.Leave", "A.Leave", At("B.Select 9")}));
}

TEST_F(FormHooksTest, TheLastIdSkipsItemsWithoutOneAndForgetsUntrackedOnes) {
  struct Case {
    const char* name;
    int16_t bId;
    void (*move)(test_support::UserInput&);
    int16_t helpId;
  } cases[] = {
      {"own id", 7, [](test_support::UserInput& u) { u.Key(input::KeyTab); }, 7},
      {"no id", 0, [](test_support::UserInput& u) { u.Key(input::KeyTab); }, 1},
      {"untracked, Tab", -1, [](test_support::UserInput& u) { u.Key(input::KeyTab); }, -1},
      {"untracked, click", -1, [](test_support::UserInput& u) { u.Click(20, 5); }, 1},
      {"untracked, hot key", -1, [](test_support::UserInput& u) { u.Type("B"); }, 1},
      {"untracked, hot key in lower case", -1, [](test_support::UserInput& u) { u.Type("b"); }, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ThreeItems items(log);
    items.b.SetId(test.bId);
    items.b.SetHotKey('B');
    items.b.keyAnswers[input::KeyF1] = controls::ActionHelp;
    hooks = {};
    test.move(user);
    user.Key(input::KeyF1).Key(input::KeyEsc);
    EXPECT_EQ(Run(items.form), controls::ActionCancel);
    EXPECT_EQ(hooks.helpIds, std::vector<int16_t>{test.helpId});
  }
}

TEST_F(FormHooksTest, ButtonsThatCancelOrAskForHelpActBeforeTheFocusMoves) {
  ThreeItems items(log);
  items.b.pressResult = controls::ActionHelp;
  items.c.pressResult = controls::ActionCancel;
  user.Click(20, 5).Click(30, 5);

  EXPECT_EQ(Run(items.form), controls::ActionCancel);
  EXPECT_EQ(hooks.helpIds, std::vector<int16_t>{1});  // for the focused item, which stays
  EXPECT_EQ(CallsAfterStart(), Calls{});              // nobody left, nobody selected
}

TEST_F(FormHooksTest, AHelpButtonClickedWithTheFocusAsksForHelpOnce) {
  ThreeItems items(log);
  items.b.SetId(0);
  items.b.pressResult = controls::ActionHelp;
  items.b.keyAnswers[input::MouseLeft] = controls::ActionHelp;
  user.Key(input::KeyTab).Click(20, 5).Key(input::KeyTab).Key(input::KeyEsc);

  EXPECT_EQ(Run(items.form), controls::ActionCancel);
  EXPECT_EQ(hooks.helpIds, std::vector<int16_t>{1});
  // Help went back to A; the next Tab moves on from there.
  EXPECT_EQ(CallsOf("Select"),
            (Calls{"A.Select 0 0,0", At("B.Select 9"), "A.Select 0 20,5", "B.Select 9 20,5"}));
}

TEST_F(FormHooksTest, ANoticeGoesRoundTheOtherItemsAndRepliesGoRoundInTurn) {
  ThreeItems items(log);
  items.a.keyAnswers['n'] = controls::ActionNotice;
  items.a.noticeToGive = 1;
  items.c.replyToNotice = 2;
  user.Type("n").Key(input::KeyEsc);

  EXPECT_EQ(Run(items.form), controls::ActionCancel);
  EXPECT_EQ(CallsAfterStart(),
            (Calls{At("A.HandleKey 110"), "A.GiveNotice", "B.TakeNotice 1", "C.TakeNotice 1",
                   "A.TakeNotice 2", "B.TakeNotice 2", "C.NoticeBack 2", "A.NoticeBack 1"}));

  log.clear();
  items.a.noticeToGive = 0;  // nothing to pass on
  user.Type("n").Key(input::KeyEsc);
  EXPECT_EQ(Run(items.form), controls::ActionCancel);
  EXPECT_EQ(CallsAfterStart(), (Calls{At("A.HandleKey 110"), "A.GiveNotice"}));
}

// A form kind that answers the hooks itself: the run asks it through its virtual operations, and
// the owner's procedures, which only the base's answers call, are never asked.
class HookedForm : public controls::FormManager {
 public:
  void Help(int16_t id) override { calls.push_back("Help " + std::to_string(id)); }
  FormAction KeyHook(KeyCode& key, uint8_t&, uint8_t&, int16_t& id) override {
    calls.push_back("KeyHook " + std::to_string(key) + " " + std::to_string(id));
    return controls::ActionNone;
  }
  FormAction EnterHook(int16_t& id, int16_t previousId) override {
    calls.push_back("EnterHook " + std::to_string(id) + " " + std::to_string(previousId));
    return controls::ActionNone;
  }
  FormAction LeaveHook(int16_t& id) override {
    calls.push_back("LeaveHook " + std::to_string(id));
    return controls::ActionNone;
  }

  Calls calls;
};

TEST_F(FormHooksTest, AFormKindAnswersTheHooksAndHelpThroughItsOwnOperations) {
  TestItem a(log, 'A', 10, 5), b(log, 'B', 20, 5), c(log, 'C', 30, 5);
  a.SetId(1);
  b.SetId(2);
  c.SetId(3);
  b.keyAnswers[input::KeyF1] = controls::ActionHelp;
  c.pressResult = controls::ActionHelp;  // a click on it asks for help, as a help button's does
  controls::NavigationKeys keys;
  HookedForm hooked;
  InstallHooks(hooked);
  hooked.Add(a);
  hooked.Add(b);
  hooked.Add(c);
  hooked.Add(keys);
  user.Key(input::KeyTab).Key(input::KeyF1).Click(30, 5).Key(input::KeyEsc);

  EXPECT_EQ(Run(hooked), controls::ActionCancel);
  EXPECT_EQ(hooked.calls,
            (Calls{"KeyHook 9 1", "LeaveHook 1", "LeaveHook 1", "EnterHook 2 1", "KeyHook 315 2",
                   "Help 2", "KeyHook 513 2", "Help 2", "KeyHook 27 2"}));
  EXPECT_TRUE(hooks.log.empty());
  EXPECT_TRUE(hooks.helpIds.empty());
}

}  // namespace
}  // namespace form_test
