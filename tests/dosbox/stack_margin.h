// The stacks of a program of the MS-DOS build against how deep each went in a DOSBox run (the
// harness's scan of what is left of the paint of the program's start-up: harness_run.h).
#pragma once

#include "tests/dosbox/harness_run.h"

namespace dosbox_test {

// Prints the stacks' sizes, high-water marks and what is left above them, and checks that each
// keeps its margin.
void ExpectStackMargins(const HarnessRun& run);

}  // namespace dosbox_test
