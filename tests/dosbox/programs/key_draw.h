// The program under test of the key harness: it shows every key it reads, the codes and the
// shift flags, in a box, until Esc, which ends it with exit code 3. The same code runs under
// DOSBox (KEYDRAW.EXE) and on the emulated PC, so their screens compare as text.
#pragma once

namespace dos_test {

[[noreturn]] void RunKeyDraw();

}  // namespace dos_test
