// A fresh emulated PC with the modules started in the program's order up to the screen module
// (screen::StartThroughScreenKit).
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "input/input_module.h"
#include "platform/emulated/machine.h"
#include "runtime/runtime.h"
#include "screen/colour_scheme.h"
#include "screen/display_info.h"
#include "screen/screen_kit.h"

namespace screen_test {

class ScreenTest : public testing::Test {
 protected:
  explicit ScreenTest(emulated::Profile profile = {}) : pc(std::move(profile)) {
    screen::StartThroughScreenKit();
  }

  emulated::Machine pc;
};

}  // namespace screen_test
