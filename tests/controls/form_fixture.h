// Items that record what a form asks of them and answer as a test configures them, and a fixture
// with the modules a form needs, a user at the keyboard and mouse, and a form to run.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/field_item.h"
#include "controls/field_style.h"
#include "controls/form_manager.h"
#include "controls/navigation_keys.h"
#include "controls/toolkit.h"
#include "input/input_module.h"
#include "platform/emulated/machine.h"
#include "runtime/runtime.h"
#include "screen/colour_scheme.h"
#include "screen/display_info.h"
#include "screen/screen_kit.h"
#include "tests/support/test_text.h"
#include "tests/support/user_input.h"

namespace form_test {

using controls::DrawState;
using controls::FormAction;
using input::KeyCode;

// What an item draws itself in, by state, so that the screen shows which one has the focus.
constexpr uint8_t FocusedAttr = 0x1F;
constexpr uint8_t NormalAttr = 0x07;
constexpr uint8_t InactiveAttr = 0x47;

// The cell of the mouse pointer before any click: the driver's reset puts it mid-screen.
constexpr const char* PointerAtRest = "41,13";

// A one-row item four columns wide, named by one letter, that logs every call as
// "A.Select 9 41,13" (operation, key, cell), "A.Draw 0" (state) or "A.Leave".
class TestItem : public controls::FieldItem {
 public:
  TestItem(std::vector<std::string>& log, char name, uint8_t column, uint8_t row)
      : log_(log), name_(1, name) {
    SetRectangle(int8_t(column), int8_t(row), int8_t(column + 3), int8_t(row));
    SetActive(true);
  }

  void MakeInactive() { SetActive(false); }

  // A hit sets the pending flags as a push button with this result does: 4 cancels, 8 asks for
  // help, anything else clears both.
  bool HitTest(uint8_t column, uint8_t row) override {
    bool hit = FieldItem::HitTest(column, row);
    if (hit && pressResult != controls::ActionNone) {
      controls::CancelPending = pressResult == controls::ActionCancel;
      controls::HelpPending = pressResult == controls::ActionHelp;
    }
    return hit;
  }
  bool CanFocus() override { return canFocus; }
  void GiveNotice(controls::Notice& notice) override {
    Log("GiveNotice");
    notice.present = noticeToGive;
  }
  void TakeNotice(const controls::Notice& notice, controls::Notice& reply) override {
    Log("TakeNotice " + std::to_string(notice.present));
    reply.present = replyToNotice;
  }
  void NoticeBack(controls::Notice& notice) override {
    Log("NoticeBack " + std::to_string(notice.present));
  }
  void DrawLabel(DrawState state) override { Log("DrawLabel " + std::to_string(state)); }
  void Draw(DrawState state) override {
    Log("Draw " + std::to_string(state));
    uint8_t attr = state == controls::Focused  ? FocusedAttr
                   : state == controls::Normal ? NormalAttr
                                               : InactiveAttr;
    screen::MainScreen->WriteAt(uint8_t(left_), uint8_t(top_), attr,
                                test_support::FromStd(std::string(4, name_[0])));
  }
  FormAction Select(KeyCode key, uint8_t column, uint8_t row) override {
    Log("Select " + Event(key, column, row));
    pointerShownInSelect = emulated::Machine::Current().mouse().PointerShown();
    return selectAnswer;
  }
  FormAction HandleKey(KeyCode key, uint8_t column, uint8_t row) override {
    Log("HandleKey " + Event(key, column, row));
    auto answer = keyAnswers.find(key);
    return answer == keyAnswers.end() ? controls::ActionNone : answer->second;
  }
  bool Leave() override {
    Log("Leave");
    if (leaveAnswers.empty()) return true;
    bool answer = leaveAnswers.front();
    leaveAnswers.pop_front();
    return answer;
  }

  bool canFocus = true;
  FormAction pressResult = controls::ActionNone;
  FormAction selectAnswer = controls::ActionNone;
  std::map<KeyCode, FormAction> keyAnswers;  // HandleKey answers ActionNone to any other key
  std::deque<bool> leaveAnswers;             // one per Leave, then true
  uint16_t noticeToGive = 0;
  uint16_t replyToNotice = 0;
  bool pointerShownInSelect = false;

 private:
  static std::string Event(KeyCode key, uint8_t column, uint8_t row) {
    return std::to_string(key) + " " + std::to_string(column) + "," + std::to_string(row);
  }
  void Log(const std::string& call) { log_.push_back(name_ + "." + call); }

  std::vector<std::string>& log_;
  std::string name_;
};

class FormTest : public testing::Test {
 protected:
  FormTest() { controls::StartToolkit(); }

  // The form's run on the PC; none when the user's actions ran out before the run ended.
  std::optional<FormAction> Run(controls::FormManager& runForm) {
    std::optional<FormAction> result;
    pc.Run([&] { result = runForm.Run(); });
    return result;
  }
  std::optional<FormAction> Run() { return Run(form); }

  // The logged calls of one operation ("Select", "Leave", ...), in order.
  std::vector<std::string> CallsOf(std::string_view operation) const {
    std::vector<std::string> calls;
    for (const std::string& call : log) {
      std::string_view op = std::string_view(call).substr(2);
      if (op.substr(0, op.find(' ')) == operation) calls.push_back(call);
    }
    return calls;
  }

  // The calls logged since the form's run began its event loop: after the first Select.
  std::vector<std::string> CallsAfterStart() const {
    for (size_t i = 0; i < log.size(); ++i) {
      if (log[i].find(".Select 0 0,0") != std::string::npos)
        return std::vector<std::string>(log.begin() + long(i) + 1, log.end());
    }
    return {};
  }

  emulated::Machine pc;
  test_support::UserInput user{pc};
  std::vector<std::string> log;
  controls::FormManager form;
};

}  // namespace form_test
