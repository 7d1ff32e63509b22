/*
 * Compares the text made from 32-bit values with the expected digits, from zero, which still gives
 * one digit, to the largest uint32_t.
 */
#include "text/decimal.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_text.h"

namespace {

using test_support::AsStd;

TEST(DecimalTest, EveryDigitWithoutLeadingZeros) {
  const struct {
    uint32_t value;
    const char* digits;
  } cases[] = {{0, "0"}, {7, "7"}, {10, "10"}, {65536, "65536"}, {4294967295u, "4294967295"}};
  for (const auto& c : cases)
    EXPECT_EQ(AsStd(text::Decimal(c.value)), c.digits) << c.value;
}

}  // namespace
