#include "controls/toolkit.h"

#include "controls/field_style.h"
#include "controls/text_entry_module.h"
#include "screen/screen_kit.h"

namespace controls {

void StartToolkit() {
  screen::StartThroughScreenKit();
  StartControls();
  StartTextEntry();
}

}  // namespace controls
