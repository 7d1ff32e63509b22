// The shell's image out of conventional memory while a child runs in it: written to extended
// memory through the XMS driver when there is one, else to expanded memory, else to a file, and
// read back with a checksum. Each place answers false when it cannot take the image and leaves
// nothing of it behind, so the caller can keep the image in memory instead.
#pragma once

#include "launcher/resident/child_run.h"

namespace launcher {

// Writes the image to the first place that takes it whole; false when none does.
bool SwapOut(ImageSwap& swap);

// Reads the image back and frees its place (the file removed); false when what came back is not
// what went out, or could not be read.
bool SwapIn(ImageSwap& swap);

// Frees the place without reading the image back.
void DiscardSwap(ImageSwap& swap);

}  // namespace launcher
