// The program: start-up of every module in the fixed order, the parts of the screen that never
// change, the main dialog's loop, and the closing notice. It takes no arguments and ends with
// exit code 0 (255 after Ctrl+Break at a key read).
#pragma once

namespace shell {

[[noreturn]] void KelvorinMain();

}  // namespace shell
