/*
 * Turns the four command keys into form actions in two steps: IsHotKey claims a key, then Select
 * names its action.
 */
#include "controls/navigation_keys.h"

#include "controls/form_manager.h"

namespace controls {

bool NavigationKeys::IsHotKey(KeyCode key) {
  if (key == CancelKey) CancelPending = true;
  return key == FinishKey || key == NextKey || key == PreviousKey || key == CancelKey;
}

FormAction NavigationKeys::Select(KeyCode key, uint8_t, uint8_t) {
  key = UpperCaseKey(key);
  // The first match wins when two commands share a key.
  if (key == FinishKey) return ActionFinish;
  if (key == NextKey) return ActionNext;
  if (key == PreviousKey) return ActionPrevious;
  if (key == CancelKey) return ActionCancel;
  return ActionNone;
}

}  // namespace controls
