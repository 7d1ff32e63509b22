#include "input/input_module.h"

#include "input/char_class_table.h"
#include "input/mouse_input.h"
#include "runtime/heap.h"

namespace input {

void Start() {
  MainCharClasses = runtime::New<CharClassTable>();
  MainMouse.Construct();
  // KeyboardInput follows here: it reads the mouse, so it is created after MainMouse.
}

}  // namespace input
