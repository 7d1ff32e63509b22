// The key reader on a fresh emulated PC, started as the program starts it (the run-time, then
// the keyboard and mouse module), with a user at it; and each code read with its pointer cell and
// the time on the clock when it came.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "input/input_module.h"
#include "input/keyboard_input.h"
#include "platform/emulated/machine.h"
#include "runtime/runtime.h"
#include "tests/support/user_input.h"

namespace keyboard_test {

struct Read {
  input::KeyCode code = 0;
  uint8_t column = 0;
  uint8_t row = 0;
  uint64_t atMs = 0;
};

struct KeyboardPc {
  explicit KeyboardPc(emulated::Profile profile = {}) : pc(std::move(profile)) {
    runtime::Start();
    input::Start();
  }

  input::KeyboardInput& reader() { return input::MainKeyboard.Get(); }

  Read ReadOne() {
    reader().ReadNext();
    return {reader().LastCode(), reader().LastColumn(), reader().LastRow(), pc.clock().NowMs()};
  }

  // Every code until the user has nothing more to do.
  std::vector<Read> ReadAll() {
    std::vector<Read> reads;
    emulated::RunResult result = pc.Run([&] {
      for (;;)
        reads.push_back(ReadOne());
    });
    EXPECT_FALSE(result.ended);
    EXPECT_TRUE(user.Done());
    return reads;
  }

  emulated::Machine pc;
  test_support::UserInput user{pc};
};

inline std::vector<input::KeyCode> CodesOf(const std::vector<Read>& reads) {
  std::vector<input::KeyCode> codes;
  for (const Read& read : reads)
    codes.push_back(read.code);
  return codes;
}

}  // namespace keyboard_test
