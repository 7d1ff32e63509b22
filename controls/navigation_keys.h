// The form's command keys: an invisible item, never active, that the form finds by its keys like
// any hot key and whose Select tells the form what the key means. An owner adds it last, so every
// other item's hot key wins over it.
#pragma once

#include <cstdint>

#include "controls/field_item.h"
#include "input/key_code.h"

namespace controls {

class NavigationKeys final : public FieldItem {
 public:
  NavigationKeys() = default;  // inactive, no rectangle: it never takes the focus

  // Claims the four keys; asked about the cancel key it also sets CancelPending, which ends the
  // run before the focus moves.
  bool IsHotKey(KeyCode key) override;
  // What the key means to the form: ActionFinish, ActionNext, ActionPrevious or ActionCancel
  // for the four keys (a lower-case letter taken as its upper case), ActionNone for any other.
  FormAction Select(KeyCode key, uint8_t column, uint8_t row) override;

  KeyCode FinishKey = input::KeyF10;
  KeyCode NextKey = input::KeyTab;
  KeyCode PreviousKey = input::KeyShiftTab;
  KeyCode CancelKey = input::KeyEsc;
};

}  // namespace controls
