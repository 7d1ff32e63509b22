// kelvorin-demo: the demonstration scene on an emulated PC, headless, printed in the dump format
// of the tests. `make run` runs it until the shell and the terminal exist.
#include <cstdio>

#include "platform/emulated/machine.h"
#include "tools/demo/demo_scene.h"

int main() {
  emulated::Machine pc;
  emulated::RunResult result = pc.Run([] {
    demo::StartModules();
    demo::DrawScene();
  });
  std::fputs(pc.DumpScreen().c_str(), stdout);
  return result.ended ? result.exitCode : 0;
}
