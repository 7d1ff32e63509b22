/*
 * Exercises strings of fixed capacity, which cut a text that doesn't fit: copying, appending,
 * inserting, erasing, searching and comparing. The tests mostly build a string from a literal,
 * change it and compare it through AsStd. Some strings are built as constants, so the same
 * operations must also work while compiling.
 */
#include "text/short_string.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_text.h"
#include "text/cp866_literal.h"

namespace {

using test_support::AsStd;

using text::operator""_cp866;
using text::ShortString;

TEST(ShortStringTest, AssignAndCopyCutAtCapacity) {
  ShortString<3> fromView = "abcdef"_cp866;
  EXPECT_EQ(AsStd(fromView), "abc");

  text::String wide = "abcdef"_cp866;
  ShortString<4> narrowed = wide;
  EXPECT_EQ(AsStd(narrowed), "abcd");

  ShortString<4> assigned = "xy"_cp866;
  assigned = wide.View();
  EXPECT_EQ(AsStd(assigned), "abcd");
  EXPECT_TRUE(assigned.IsFull());
}

// Strings with room to spare are constants too, built every way the program builds its texts:
// clang takes none whose unused characters are left uninitialised.
TEST(ShortStringTest, StringsShorterThanTheirCapacityAreConstants) {
  // The lambda runs while compiling, so Append has to be usable there; 7 and 3 characters make 10
  // of the 40.
  static constexpr ShortString<40> appended = [] {
    ShortString<40> line("Phone: "_cp866);
    line.Append("123"_cp866);
    return line;
  }();
  static constexpr ShortString<8> copied = ShortString<3>("ab"_cp866);
  static constexpr ShortString<4> defaulted;
  static constexpr auto empty = ""_cp866;
  static_assert(appended.Length() == 10 && copied.Length() == 2 && defaulted.IsEmpty() &&
                empty.IsEmpty());
  EXPECT_EQ(AsStd(appended), "Phone: 123");
  EXPECT_EQ(AsStd(copied), "ab");
}

// Outside the template: clang 14 leaves a literal operator that is consteval uncalled inside one.
constexpr auto Two = "ab"_cp866;
constexpr auto Four = "wxyz"_cp866;

// A copy over a longer text keeps the copied length, whether the string is copied whole (a few
// characters of capacity) or by its characters in use.
template <uint8_t N>
void ExpectCopiesKeepTheirText() {
  const ShortString<N> two = Two;
  ShortString<N> copied = two;
  // The assigned string starts with four characters, so a length left at 4 would show as "abyz"
  // after the copy.
  ShortString<N> assigned = Four;
  assigned = two;
  EXPECT_EQ(AsStd(copied), "ab") << int(N);
  EXPECT_EQ(AsStd(assigned), "ab") << int(N);
  // An empty string copied over "ab" must bring its zero length along.
  assigned = ShortString<N>();
  EXPECT_EQ(AsStd(assigned), "") << int(N);
}

TEST(ShortStringTest, CopiesKeepTheirText) {
  ExpectCopiesKeepTheirText<4>();
  // This capacity and the next one up lie on either side of the change from one way of copying to
  // the other, so both are run.
  ExpectCopiesKeepTheirText<text::WholeCopyCapacity>();
  ExpectCopiesKeepTheirText<text::WholeCopyCapacity + 1>();
  ExpectCopiesKeepTheirText<255>();
  // The same copy over a longer text, this time in constant evaluation.
  static constexpr ShortString<4> constant = [] {
    ShortString<4> s = "wxyz"_cp866;
    s = ShortString<4>("ab"_cp866);
    return s;
  }();
  EXPECT_EQ(AsStd(constant), "ab");
}

TEST(ShortStringTest, AppendStopsAtCapacity) {
  ShortString<4> s = "ab"_cp866;
  // Two of the four places are free, so "cd" goes in and "ef" is dropped; the single character
  // after it finds no room at all.
  s.Append("cdef"_cp866);
  EXPECT_EQ(AsStd(s), "abcd");
  s.Append('z');
  EXPECT_EQ(AsStd(s), "abcd");

  ShortString<255> full;
  // 300 appends go past what the length byte can count: a length that wrapped at 256 would end at
  // 44 instead of 255.
  for (int i = 0; i < 300; ++i)
    full.Append('x');
  EXPECT_EQ(full.Length(), 255);
}

// One insertion: the text before, the 0-based place, the character and the text expected. A place
// equal to the length appends; one beyond it changes nothing.
struct InsertCase {
  const char* before;
  uint8_t index;
  char c;
  const char* after;
};

TEST(ShortStringTest, Insert) {
  // Capacity 4 throughout: the last character falls off a full string.
  const InsertCase cases[] = {
      {"", 0, 'x', "x"},        {"abc", 0, 'x', "xabc"},    {"abc", 3, 'x', "abcx"},
      {"abc", 4, 'x', "abc"},   {"abcd", 0, 'x', "xabc"},   {"abcd", 3, 'x', "abcx"},
      {"abcd", 4, 'x', "abcd"}, {"abcd", 200, 'x', "abcd"}, {"ab", 1, 'x', "axb"},
  };
  for (const InsertCase& c : cases) {
    // The host literal becomes a full-size string first and is then cut to capacity 4; no case is
    // longer, so nothing is lost here.
    ShortString<4> s = text::String(text::TextView{reinterpret_cast<const uint8_t*>(c.before),
                                                   uint8_t(std::string(c.before).size())});
    s.Insert(c.index, uint8_t(c.c));
    EXPECT_EQ(AsStd(s), c.after) << c.before << " insert at " << int(c.index);
  }
}

// One erasure from "abcde". The count is cut to what is left, so 200 from index 3 takes "de"; an
// index at or past the end, or a count of 0, changes nothing.
struct EraseCase {
  uint8_t index;
  uint8_t count;
  const char* after;
};

TEST(ShortStringTest, Erase) {
  const EraseCase cases[] = {
      {0, 1, "bcde"}, {2, 2, "abe"},   {4, 1, "abcd"},    {3, 200, "abc"},
      {0, 5, ""},     {5, 1, "abcde"}, {250, 3, "abcde"}, {1, 0, "abcde"},
  };
  for (const EraseCase& c : cases) {
    text::String s = "abcde"_cp866;
    s.Erase(c.index, c.count);
    EXPECT_EQ(AsStd(s), c.after) << "erase " << int(c.count) << " at " << int(c.index);
  }
}

TEST(ShortStringTest, FindFromPosition) {
  text::String s = "a.b.c"_cp866;
  // The search includes the position it starts from: from 1 it finds the dot at 1, from 2 the one
  // at 3. A start past the end finds nothing, like an empty string.
  EXPECT_EQ(s.Find('.'), 1);
  EXPECT_EQ(s.Find('.', 1), 1);
  EXPECT_EQ(s.Find('.', 2), 3);
  EXPECT_EQ(s.Find('.', 4), text::String::NotFound);
  EXPECT_EQ(s.Find('.', 200), text::String::NotFound);
  EXPECT_EQ(s.Find('z'), text::String::NotFound);
  EXPECT_EQ(text::String().Find('a'), text::String::NotFound);
}

TEST(ShortStringTest, SubstringAndTruncate) {
  text::String s = "abcdef"_cp866;
  // Without a count the rest of the text is taken, and a count that is too large means the same. A
  // start equal to the length gives an empty text.
  EXPECT_EQ(AsStd(s.Substring(2)), "cdef");
  EXPECT_EQ(AsStd(s.Substring(2, 3)), "cde");
  EXPECT_EQ(AsStd(s.Substring(4, 100)), "ef");
  EXPECT_EQ(AsStd(s.Substring(6)), "");
  EXPECT_EQ(AsStd(s.Substring(0, 0)), "");

  // Truncate only shortens: a length above the present one leaves the text alone.
  s.Truncate(10);
  EXPECT_EQ(AsStd(s), "abcdef");
  s.Truncate(2);
  EXPECT_EQ(AsStd(s), "ab");
}

TEST(ShortStringTest, StartsWithAndEquality) {
  text::String s = "Сканер"_cp866;
  EXPECT_TRUE(s.StartsWith(""_cp866));
  EXPECT_TRUE(s.StartsWith("Ска"_cp866));
  EXPECT_TRUE(s.StartsWith(s));
  // A prefix fails on one differing byte or when it is longer than the text. Case counts, since
  // capital С is 91h and small с is E1h.
  EXPECT_FALSE(s.StartsWith("Скан ер"_cp866));
  EXPECT_FALSE(s.StartsWith("Сканерр"_cp866));
  EXPECT_FALSE(s.StartsWith("ска"_cp866));

  EXPECT_TRUE(s == "Сканер"_cp866);
  // Equality needs the same length as well as the same bytes: first a character is missing, then
  // the last one differs.
  EXPECT_FALSE(s == "Скане"_cp866);
  EXPECT_FALSE(s == "Сканеп"_cp866);
}

}  // namespace
