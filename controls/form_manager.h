// A form: an ordered list of items over which it runs the input loop. It draws the items, keeps
// one of them focused, reads every key and mouse event, finds the item that a key or a click is
// meant for, moves the focus, hands the other events to the focused item, and shows every event
// to its owner through four hook procedures. The items belong to the owner: the form never
// constructs, releases or copies one, so the same items may go into a new form for every run.
#pragma once

#include <cstdint>

#include "controls/field_item.h"
#include "controls/form_action.h"
#include "controls/notice.h"
#include "input/key_code.h"

namespace controls {

// One entry of a form's list, on the heap.
struct FormNode {
  FieldItem* item = nullptr;
  FormNode* next = nullptr;      // none after the last
  FormNode* previous = nullptr;  // none before the first
};

// The owner's hooks. Each may change what it gets by reference: the key hook the event and the
// id, the leave and enter hooks the id; a changed id sends the focus to the item with that id.
using KeyHookProc = FormAction (*)(KeyCode& key, uint8_t& column, uint8_t& row, int16_t& id);
using LeaveHookProc = FormAction (*)(int16_t& id);
using EnterHookProc = FormAction (*)(int16_t& id, int16_t previousId);
using HelpProc = void (*)(int16_t id);

// Shared by every form of the program. Set while a form looks for the target of an event (by the
// cancel key of NavigationKeys, by push buttons that cancel or ask for help) and acted on before
// the focus moves; a run clears both when it starts and when it ends.
extern bool CancelPending;
extern bool HelpPending;

// A key of 255 or less that the character classes call a lower-case letter, in upper case; any
// other key as it is. Letter hot keys are set in upper case and matched through this.
KeyCode UpperCaseKey(KeyCode key);

class FormManager {
 public:
  FormManager();  // an empty list, no focused node, the default hooks
  FormManager(const FormManager&) = delete;
  FormManager& operator=(const FormManager&) = delete;

  // Fixed by the toolkit's design (controls/README.md): the virtual hooks, in this order, and the
  // hook fields beside them that an owner may replace. Sees every event before anything else and
  // may change it; the base leaves it as read.
  virtual void FilterEvent(KeyCode& key, uint8_t& column, uint8_t& row);
  // A help request for the item with the id; the base passes it to OnHelp.
  virtual void Help(int16_t id);
  // The owner's look at each event but EndFormCode, with the focused item's id; an answer that
  // ends a run ends it before any item sees the event. The base asks OnKey.
  virtual FormAction KeyHook(KeyCode& key, uint8_t& column, uint8_t& row, int16_t& id);
  // The item with the id has just taken the focus; previousId is the last id the run kept. The
  // base asks OnEnter.
  virtual FormAction EnterHook(int16_t& id, int16_t previousId);
  // The focused item, active and with the id, has agreed to leave; the base asks OnLeave.
  virtual FormAction LeaveHook(int16_t& id);
  // Releases every node, first to last; the items stay with their owner.
  virtual ~FormManager();

  // Appends the item; the first one added takes the focus. The free heap is not tested first:
  // without a block for the node the run-time's heap error ends the program.
  void Add(FieldItem& item);
  // Runs the input loop until an event ends it: ActionFinish, ActionCancel or a result code.
  // A form without an item that can take the focus has nothing to run and answers ActionCancel
  // at once. The focused node is kept for the next run.
  FormAction Run();

  // Lookups from the first node on; the first match, or none.
  FormNode* FindById(int16_t id);
  FormNode* FindByHotKey(KeyCode key);  // active or not, the key through UpperCaseKey
  FormNode* FindAt(uint8_t column, uint8_t row);

  // Every item, Draw then DrawLabel: Focused or Normal when active, Inactive otherwise.
  void DrawAll();
  // Passes the notice around the list from the node after `origin`, letting each item reply.
  void Broadcast(Notice notice, FormNode* origin);

  // The owner may replace these by assignment; the defaults do nothing but sound the beep for help.
  KeyHookProc OnKey;
  LeaveHookProc OnLeave;
  EnterHookProc OnEnter;
  HelpProc OnHelp;

 private:
  // What one run carries from step to step.
  struct RunState {
    KeyCode key = 0;
    uint8_t column = 0;
    uint8_t row = 0;
    FormNode* target = nullptr;
    int16_t lastId = 0;
    FormAction action = ActionNone;
  };

  FieldItem& FocusedItem() const { return *focused_->item; }
  FormNode* LastNode() const;
  // The nearest active node after (or before) the focused one, around the list; the focused node
  // itself when it is the only active one; none when no item is active.
  FormNode* ActiveNeighbour(bool forward) const;
  // The focused node, or the first whose item can take the focus; false when there is none.
  bool FocusFirstFocusable();

  // A hook's answer: true when it ends the run, which then answers it; ActionRedraw draws every
  // item again.
  bool HookEndsRun(RunState& run, FormAction hook);
  void EventStep(RunState& run);
  void FocusLoop(RunState& run);
  // HandleKey of the focused item, and what its answer makes the form do.
  void HandleFocused(RunState& run);
  void ApplyAction(RunState& run);
  void UpdateLastId(RunState& run) const;

  FormNode* first_ = nullptr;
  FormNode* focused_ = nullptr;
};

}  // namespace controls
