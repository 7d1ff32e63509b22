// Length-prefixed strings: a length byte and up to N characters of code page 866, held by value.
// Every text of the program is one. Operations that would pass N cut the result at N, as a
// string of a fixed maximum length does; positions are 0-based.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace text {

// A read-only look at the characters of any ShortString; what functions take by value.
struct TextView {
  const uint8_t* data = nullptr;
  uint8_t length = 0;

  constexpr uint8_t operator[](uint8_t index) const { return data[index]; }
  constexpr bool IsEmpty() const { return length == 0; }
};

constexpr bool operator==(TextView a, TextView b) {
  if (a.length != b.length) return false;
  for (uint8_t i = 0; i < a.length; ++i) {
    if (a.data[i] != b.data[i]) return false;
  }
  return true;
}

// The capacity up to which a copy moves the whole string.
constexpr uint8_t WholeCopyCapacity = 7;

template <uint8_t N>
class ShortString {
 public:
  static constexpr uint8_t Capacity = N;
  static constexpr int NotFound = -1;

  constexpr ShortString() { ZeroWhenConstant(); }
  constexpr ShortString(TextView view) {
    ZeroWhenConstant();
    Assign(view);
  }
  // Copies move only the characters in use, not the whole capacity; a string of a few
  // characters is copied whole, in fewer moves than the loop takes.
  constexpr ShortString(const ShortString& other) requires(N > WholeCopyCapacity) {
    ZeroWhenConstant();
    Assign(other.View());
  }
  constexpr ShortString(const ShortString& other) requires(N <= WholeCopyCapacity) = default;
  template <uint8_t M>
  constexpr ShortString(const ShortString<M>& other) {
    ZeroWhenConstant();
    Assign(other.View());
  }
  constexpr ShortString& operator=(const ShortString& other) requires(N > WholeCopyCapacity) {
    Assign(other.View());
    return *this;
  }
  constexpr ShortString& operator=(const ShortString& other) requires(N <=
                                                                      WholeCopyCapacity) = default;
  constexpr ShortString& operator=(TextView view) {
    Assign(view);
    return *this;
  }

  constexpr operator TextView() const { return View(); }
  constexpr TextView View() const { return {chars_, length_}; }

  constexpr uint8_t Length() const { return length_; }
  constexpr bool IsEmpty() const { return length_ == 0; }
  constexpr bool IsFull() const { return length_ == N; }
  constexpr const uint8_t* Data() const { return chars_; }
  constexpr uint8_t operator[](uint8_t index) const { return chars_[index]; }
  constexpr uint8_t& operator[](uint8_t index) { return chars_[index]; }
  constexpr uint8_t Back() const { return chars_[length_ - 1]; }

  // 0-based position of the first `c` at or after `from`, or NotFound.
  constexpr int Find(uint8_t c, uint8_t from = 0) const {
    for (uint8_t i = from; i < length_; ++i) {
      if (chars_[i] == c) return i;
    }
    return NotFound;
  }
  constexpr bool StartsWith(TextView prefix) const {
    if (prefix.length > length_) return false;
    for (uint8_t i = 0; i < prefix.length; ++i) {
      if (chars_[i] != prefix.data[i]) return false;
    }
    return true;
  }

  constexpr void Clear() { length_ = 0; }
  constexpr void Append(uint8_t c) {
    if (length_ < N) chars_[length_++] = c;
  }
  constexpr void Append(TextView view) {
    for (uint8_t i = 0; i < view.length; ++i)
      Append(view.data[i]);
  }
  // Inserts before `index` (at most Length()); the last character falls off a full string.
  constexpr void Insert(uint8_t index, uint8_t c) {
    if (index > length_ || index >= N) return;
    if (length_ < N) ++length_;
    for (uint8_t i = uint8_t(length_ - 1); i > index; --i)
      chars_[i] = chars_[i - 1];
    chars_[index] = c;
  }
  // Removes up to `count` characters from `index` on; an index past the end removes nothing.
  constexpr void Erase(uint8_t index, uint8_t count = 1) {
    if (index >= length_) return;
    uint8_t available = uint8_t(length_ - index);
    if (count > available) count = available;
    for (uint8_t i = index; i + count < length_; ++i)
      chars_[i] = chars_[i + count];
    length_ = uint8_t(length_ - count);
  }
  // Cuts the string to at most `length` characters.
  constexpr void Truncate(uint8_t length) {
    if (length < length_) length_ = length;
  }
  // The characters from `index` on, at most `count` of them.
  constexpr ShortString Substring(uint8_t index, uint8_t count = N) const {
    ShortString result;
    for (uint8_t i = index; i < length_ && result.length_ < count; ++i)
      result.Append(chars_[i]);
    return result;
  }

 private:
  // A constant's every character must be initialised (clang holds to that), but clearing the
  // unused capacity of every string at run time would cost KELVORIN.EXE 800 bytes and each
  // temporary a fill of its capacity: so only constant evaluation clears it.
  constexpr void ZeroWhenConstant() {
    if (std::is_constant_evaluated()) {
      for (uint8_t i = 0; i < N; ++i)
        chars_[i] = 0;
    }
  }

  constexpr void Assign(TextView view) {
    length_ = view.length < N ? view.length : N;
    for (uint8_t i = 0; i < length_; ++i)
      chars_[i] = view.data[i];
  }

  uint8_t length_ = 0;
  uint8_t chars_[N];
};

// The widest string: what the general operations return.
using String = ShortString<255>;

template <uint8_t N, uint8_t M>
constexpr bool operator==(const ShortString<N>& a, const ShortString<M>& b) {
  return a.View() == b.View();
}

}  // namespace text
