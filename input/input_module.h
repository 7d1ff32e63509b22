// Start-up of the keyboard and mouse module: CharClassTable, then MouseInput, then KeyboardInput.
#pragma once

namespace input {

void Start();

}  // namespace input
