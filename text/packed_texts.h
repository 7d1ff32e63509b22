// PackedTexts: a table of texts of different lengths held back to back, each as its length byte
// and its characters, so that the table costs what its texts hold and no capacity to spare. It is
// built when compiled from an array of strings that only the compiler reads, and read in order:
//
//   constexpr text::ShortString<5> Captions[] = {"About"_cp866, {}, "Exit"_cp866};
//   constexpr auto Packed = text::Pack<Captions>();  // 05h "About" 00h 04h "Exit": 12 bytes
//   text::PackedReader captions(Packed);
//   captions.Next();  // "About", then the empty text, then "Exit"
#pragma once

#include <cstdint>

#include "text/short_string.h"

namespace text {

template <uint16_t Bytes>
struct PackedTexts {
  uint8_t bytes[Bytes];
};

// Texts packed as a PackedTexts holds them, from `first` on, its size forgotten: for a table of
// texts chosen when the program runs.
struct PackedTextsRef {
  template <uint16_t Bytes>
  constexpr PackedTextsRef(const PackedTexts<Bytes>& texts) : first(texts.bytes) {}
  constexpr explicit PackedTextsRef(const uint8_t* from) : first(from) {}

  const uint8_t* first;
};

// Walks a PackedTexts from its first text; reading past the last one is the caller's fault.
class PackedReader {
 public:
  constexpr explicit PackedReader(PackedTextsRef texts) : next_(texts.first) {}

  constexpr TextView Next() {
    const TextView text{next_ + 1, *next_};
    next_ += text.length + 1;
    return text;
  }

 private:
  const uint8_t* next_;
};

// A fixed table of texts, whole objects that Pack takes: entry i made by `entry(i)`, i from 0,
// when compiled.
template <class Text, uint8_t Count>
struct TextTable {
  Text text[Count];

  constexpr const Text* begin() const { return text; }
  constexpr const Text* end() const { return text + Count; }
};

template <class Text, uint8_t Count, class Entry>
constexpr TextTable<Text, Count> MakeTextTable(Entry entry) {
  TextTable<Text, Count> table;
  for (uint8_t i = 0; i < Count; ++i)
    table.text[i] = entry(i);
  return table;
}

namespace packed_detail {

template <class Texts>
constexpr uint16_t PackedBytes(const Texts& texts) {
  uint16_t bytes = 0;
  for (const auto& text : texts)
    bytes = uint16_t(bytes + TextView(text).length + 1);
  return bytes;
}

}  // namespace packed_detail

// `Texts`: a constexpr array of ShortStrings or TextViews, or an object that a range-for walks
// through such texts, whose capacity the table does not keep. (A whole object: an array member
// as the argument is a subobject, which not every compiler takes.)
template <const auto& Texts>
consteval auto Pack() {
  PackedTexts<packed_detail::PackedBytes(Texts)> packed{};
  uint16_t at = 0;
  for (const auto& element : Texts) {
    const TextView text = element;
    packed.bytes[at++] = text.length;
    for (uint8_t i = 0; i < text.length; ++i)
      packed.bytes[at++] = text[i];
  }
  return packed;
}

}  // namespace text
