/*
 * Constructs the global MainNumberFormat, the single step of this start-up.
 */
#include "controls/text_entry_module.h"

#include "controls/number_format.h"

namespace controls {

void StartTextEntry() {
  MainNumberFormat.Construct();
}

}  // namespace controls
