// KEYDRAW.EXE: the key harness's program under test.
#include "tests/dosbox/programs/key_draw.h"

int main() {
  dos_test::RunKeyDraw();
}
