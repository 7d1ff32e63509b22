#include "input/input_module.h"

#include "input/char_class_table.h"
#include "input/keyboard_input.h"
#include "input/mouse_input.h"
#include "runtime/heap.h"

namespace input {

void Start() {
  MainCharClasses = runtime::New<CharClassTable>();
  MainMouse.Construct();
  // The key reader asks the mouse for its driver and buttons, so it comes after it.
  MainKeyboard.Construct();
}

}  // namespace input
