/*
 * Packs the same texts from an array and from a generated table, plus a list of views, at compile
 * time, then checks the first pack's raw bytes and reads all three back in order.
 */
#include "text/packed_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_text.h"
#include "text/cp866_literal.h"
#include "text/repeat_char.h"

namespace {

using test_support::AsStd;

using text::operator""_cp866;

constexpr text::String Longest = text::RepeatChar(255, 0xC4);
// "Drive: *" fills all 8 characters; the empty text packs to its length byte alone.
constexpr text::ShortString<8> Texts[] = {"Check"_cp866, {}, "Во"_cp866, "Drive: *"_cp866};
constexpr text::TextView Views[] = {Texts[2], Longest, Texts[1]};

constexpr auto PackedTexts = text::Pack<Texts>();
// The same texts made one by one from their index.
constexpr auto Made =
    text::MakeTextTable<text::ShortString<8>, 4>([](uint8_t i) { return Texts[i]; });
constexpr auto PackedMade = text::Pack<Made>();
constexpr auto PackedViews = text::Pack<Views>();

TEST(PackedTextsTest, HoldsEachTextsLengthAndCharactersBackToBack) {
  static_assert(sizeof(PackedTexts) == 6 + 1 + 3 + 9, "no capacity kept");
  const std::string bytes(reinterpret_cast<const char*>(PackedTexts.bytes), sizeof PackedTexts);
  // The explicit 19 keeps the zero length byte from ending the string; the split literals stop
  // \x05 from taking the C of "Check" as another hex digit.
  EXPECT_EQ(bytes, std::string("\x05"
                               "Check"
                               "\x00"
                               "\x02"
                               "\x82\xAE"
                               "\x08"
                               "Drive: *",
                               19));
}

TEST(PackedTextsTest, ReadsTheTextsBackInOrder) {
  text::PackedReader texts(PackedTexts);
  for (const auto& text : Texts)
    EXPECT_EQ(AsStd(texts.Next()), AsStd(text));

  static_assert(sizeof(PackedMade) == sizeof(PackedTexts));
  text::PackedReader made(PackedMade);
  for (const auto& text : Texts)
    EXPECT_EQ(AsStd(made.Next()), AsStd(text));

  // Each view packs to a length byte plus its characters: 1 + 2, 1 + 255 and 1 + 0.
  static_assert(sizeof(PackedViews) == 3 + 256 + 1);
  text::PackedReader views(PackedViews);
  for (text::TextView view : Views)
    EXPECT_EQ(AsStd(views.Next()), AsStd(view));
}

}  // namespace
