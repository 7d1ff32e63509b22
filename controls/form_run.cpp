// The form's run: the input loop, one event step per event, and the focus loop that moves the
// focus from item to item.
#include "controls/form_manager.h"
#include "input/keyboard_input.h"
#include "input/mouse_input.h"

namespace controls {

namespace {

constexpr int16_t NoId = 0;
constexpr int16_t UntrackedId = -1;  // an item with this id is not remembered for help

// An enter hook that keeps sending the focus on for longer than this is taken to be going round
// in a circle; the item it last entered keeps the focus.
constexpr uint8_t MaxRedirections = 16;

bool IsLeftClick(KeyCode key) {
  return key == input::MouseLeft || key == input::MouseLeftDouble;
}

bool MovesFocus(FormAction action) {
  return action == ActionNext || action == ActionPrevious;
}

}  // namespace

FormAction FormManager::Run() {
  CancelPending = false;
  HelpPending = false;
  DrawAll();
  input::MouseInput& mouse = input::MainMouse.Get();
  bool pointerWasShown = mouse.IsShown();
  if (!pointerWasShown) mouse.Show();
  RunState run;
  if (FocusFirstFocusable()) {
    FocusedItem().Select(0, 0, 0);
    run.lastId = FocusedItem().Id();
    do {
      EventStep(run);
    } while (!EndsRun(run.action));
    if (run.action != ActionCancel) FocusedItem().Leave();
  } else {
    run.action = ActionCancel;
  }
  if (!pointerWasShown) mouse.Hide();
  CancelPending = false;
  HelpPending = false;
  return run.action;
}

bool FormManager::FocusFirstFocusable() {
  if (focused_ != nullptr && FocusedItem().CanFocus()) return true;
  for (FormNode* node = first_; node != nullptr; node = node->next) {
    if (node->item->CanFocus()) {
      focused_ = node;
      return true;
    }
  }
  return false;
}

void FormManager::EventStep(RunState& run) {
  input::KeyboardInput& keyboard = input::MainKeyboard.Get();
  keyboard.ReadNext();
  run.key = keyboard.LastCode();
  run.column = keyboard.LastColumn();
  run.row = keyboard.LastRow();
  FilterEvent(run.key, run.column, run.row);

  int16_t id = NoId;
  FormAction hook = ActionCancel;  // the form's own end code passes no hook
  if (run.key != input::EndFormCode) {
    id = FocusedItem().Id();
    hook = KeyHook(run.key, run.column, run.row, id);
  }
  if (HookEndsRun(run, hook)) return;

  run.target = FocusedItem().Id() != id ? FindById(id) : FindByHotKey(run.key);
  if (run.target == nullptr) {
    if (IsLeftClick(run.key)) {
      run.target = FindAt(run.column, run.row);
      if (run.target == nullptr) return;  // a click beside every item
      if (run.target == focused_) {
        // The hit test of a button sets the pending flags for a focus that is not going to move:
        // left set, a double click on the focused Exit would cancel the run at the next Tab.
        CancelPending = false;
        HelpPending = false;
        HandleFocused(run);
        return;
      }
    } else {
      HandleFocused(run);
      if (run.target == nullptr) return;
    }
  }
  FocusLoop(run);
}

bool FormManager::HookEndsRun(RunState& run, FormAction hook) {
  if (EndsRun(hook)) {
    run.action = hook;
    return true;
  }
  if (hook == ActionRedraw) DrawAll();
  return false;
}

void FormManager::HandleFocused(RunState& run) {
  run.action = FocusedItem().HandleKey(run.key, run.column, run.row);
  ApplyAction(run);
}

// The focused item leaves (unless a hook has just sent the focus on from an item that was only
// entered), the target takes the focus, or is asked, when inactive, what the event means; an
// answer that moves the focus goes round again.
void FormManager::FocusLoop(RunState& run) {
  bool redirected = false;
  uint8_t redirections = 0;
  do {
    if (CancelPending) {
      run.action = ActionCancel;
      return;
    }
    if (HelpPending) {
      Help(FocusedItem().Id());
      run.action = ActionNone;
      HelpPending = false;
      continue;
    }
    if (!redirected) {
      if (!FocusedItem().Leave()) {
        run.action = ActionNone;
        return;
      }
      if (FocusedItem().IsActive()) {
        int16_t id = FocusedItem().Id();
        if (HookEndsRun(run, LeaveHook(id))) return;
        // An id that no item has leaves the target as it was.
        if (FocusedItem().Id() != id) {
          if (FormNode* named = FindById(id)) run.target = named;
        }
      }
    }

    FieldItem& target = *run.target->item;
    if (!target.IsActive()) {
      run.action = target.Select(run.key, run.column, run.row);
      ApplyAction(run);
      continue;
    }
    focused_ = run.target;
    int16_t id = target.Id();
    if (HookEndsRun(run, EnterHook(id, run.lastId))) return;
    // The enter hook sends the focus on only to an active item that exists, and only so often;
    // otherwise the item just entered keeps it.
    FormNode* named = target.Id() != id && redirections < MaxRedirections ? FindById(id) : nullptr;
    redirected = named != nullptr && named->item->IsActive();
    if (redirected) {
      ++redirections;
      run.target = named;
      run.action = ActionNone;
    } else {
      UpdateLastId(run);
      run.action = target.Select(run.key, run.column, run.row);
      ApplyAction(run);
    }
  } while (redirected || (MovesFocus(run.action) && run.target != nullptr));
}

// Only an item with an id of its own is remembered; one with the untracked id is forgotten too,
// unless it was clicked or reached by its own hot key (in either case of a letter).
void FormManager::UpdateLastId(RunState& run) const {
  int16_t id = FocusedItem().Id();
  if (id == NoId) return;
  if (id != UntrackedId) {
    run.lastId = id;
    return;
  }
  KeyCode hotKey = FocusedItem().HotKey();
  if (run.key != input::MouseLeft && run.key != hotKey && UpperCaseKey(run.key) != hotKey)
    run.lastId = UntrackedId;
}

// Only ActionNext and ActionPrevious choose a target; every other action leaves none.
void FormManager::ApplyAction(RunState& run) {
  run.target = nullptr;
  switch (run.action) {
    case ActionNext:
    case ActionPrevious:
      run.target = ActiveNeighbour(run.action == ActionNext);
      break;
    case ActionRedraw:
      DrawAll();
      break;
    case ActionNotice: {
      Notice notice;
      FocusedItem().GiveNotice(notice);
      if (notice.present != 0) Broadcast(notice, focused_);
      break;
    }
    case ActionHelp:
      Help(run.lastId);
      // The help request has been answered here; a flag left from the click that asked for it
      // would call for help again on the next move.
      HelpPending = false;
      if (run.lastId != NoId && run.lastId != UntrackedId && FocusedItem().Leave()) {
        if (FormNode* named = FindById(run.lastId)) focused_ = named;
      }
      run.action = FocusedItem().Select(0, run.column, run.row);
      break;
    default:
      break;
  }
}

}  // namespace controls
