// A notice that the focused item may pass to the other items of a form: a word, non-zero when a
// notice is present, and six bytes that belong to the items that exchange it.
#pragma once

#include <cstdint>

namespace controls {

struct Notice {
  uint16_t present = 0;
  uint8_t data[6] = {};
};

}  // namespace controls
