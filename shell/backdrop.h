// The screen behind the main dialog: cleared, the title box with its line, the beta mark and the
// keys' help. Drawn at start-up, and again after a scan, whose output has covered it.
#pragma once

namespace shell {

void DrawBackdrop();

}  // namespace shell
