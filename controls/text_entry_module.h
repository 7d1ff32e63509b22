// Start-up of the list and text-entry module: the global NumberFormat.
#pragma once

namespace controls {

void StartTextEntry();

}  // namespace controls
