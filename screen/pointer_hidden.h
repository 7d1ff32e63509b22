// The mouse pointer kept off the cells that a write changes: hidden for the life of the object
// when it is shown (and the write may touch its cell), shown again afterwards. A pointer that was
// hidden stays hidden, so the driver's own show counter never drifts.
#pragma once

#include "input/mouse_input.h"

namespace screen {

class PointerHidden {
 public:
  explicit PointerHidden(bool mayTouchPointer = true)
      : hidden_(mayTouchPointer && input::MainMouse->IsShown()) {
    if (hidden_) input::MainMouse->Hide();
  }
  ~PointerHidden() {
    if (hidden_) input::MainMouse->Show();
  }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  bool hidden_;
};

}  // namespace screen
