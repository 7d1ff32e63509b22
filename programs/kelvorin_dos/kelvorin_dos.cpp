// KELVORIN.EXE: the program's entry on MS-DOS. The emulated runs (kelvorin-sim, the tests) call
// shell::KelvorinMain themselves.
#include "shell/program.h"

int main() {
  shell::KelvorinMain();
}
