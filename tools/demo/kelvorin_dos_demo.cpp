// DEMO.EXE: the demonstration scene on the real display, then a key
// ends it with the screen left as drawn.
#include "runtime/key_read.h"
#include "runtime/termination.h"
#include "tools/demo/demo_scene.h"

int main() {
  demo::StartModules();
  demo::DrawScene();
  runtime::ReadKey();
  runtime::Terminate(0);
}
