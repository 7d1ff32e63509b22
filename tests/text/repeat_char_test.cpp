/*
 * Compares repeated characters with host strings of the same count, from none to 255, the most
 * that a length byte can hold.
 */
#include "text/repeat_char.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_text.h"

namespace {

using test_support::AsStd;

static_assert(text::RepeatChar(3, 'x').Length() == 3, "usable in constant expressions");

TEST(RepeatCharTest, CopiesOfOneCharacter) {
  const struct {
    uint8_t count;
    uint8_t character;
  } cases[] = {{0, 'x'}, {1, 0xC4}, {80, 0xCD}, {255, ' '}, {7, 0}};
  // Character 0 is among the cases because it must count as text and not end it.
  for (const auto& c : cases) {
    EXPECT_EQ(AsStd(text::RepeatChar(c.count, c.character)),
              std::string(c.count, char(c.character)))
        << int(c.count) << " of " << int(c.character);
  }
}

}  // namespace
