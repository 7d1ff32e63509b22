// FormAction: what Select and HandleKey of every item answer, and what a form run returns.
#pragma once

#include <cstdint>

namespace controls {

using FormAction = uint8_t;

constexpr FormAction ActionNone = 0;
constexpr FormAction ActionNext = 1;      // focus to the next active item
constexpr FormAction ActionPrevious = 2;  // focus to the previous active item
constexpr FormAction ActionFinish = 3;    // end the run after Leave of the focused item
constexpr FormAction ActionCancel = 4;    // end the run without Leave
constexpr FormAction ActionRedraw = 5;
constexpr FormAction ActionNotice = 6;
constexpr FormAction ActionLeave = 7;  // ends a RunAlone loop; nothing in a form run
constexpr FormAction ActionHelp = 8;
// 9 to 17: result codes that end a run like ActionFinish and go back to the form's owner.
constexpr FormAction FirstResultCode = 9;
constexpr FormAction LastResultCode = 17;

constexpr bool IsResultCode(FormAction action) {
  return action >= FirstResultCode && action <= LastResultCode;
}

// The actions that end a form run.
constexpr bool EndsRun(FormAction action) {
  return action == ActionFinish || action == ActionCancel || IsResultCode(action);
}

}  // namespace controls
