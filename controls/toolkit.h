// The toolkit's start-up, from the program's first step through the controls' modules, in the
// order that each module needs the ones before it: the run-time, the display detection, the
// colour scheme, the keyboard and mouse, the screen kit, the field style, the number format.
// The program and every test that draws controls start the toolkit by this one call.
#pragma once

namespace controls {

void StartToolkit();

}  // namespace controls
