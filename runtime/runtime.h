// Start-up of the run-time, the first step of the program: the heap from the loader's region,
// console text output, the saved copy of the interrupt vectors, and the run-time's own handlers
// for Ctrl+Break (INT 1Bh) and DOS's Ctrl+C check (INT 23h), which Terminate() takes away again.
#pragma once

namespace runtime {

void Start();

}  // namespace runtime
