// Code that tools/check-dos-symbols must refuse: a 64-bit division, which the compiler turns
// into a call of libgcc's __udivdi3 only when it generates the code.
#include <cstdint>

namespace probe {

uint64_t Quotient(uint64_t dividend, uint64_t divisor) {
  return dividend / divisor;
}

}  // namespace probe
