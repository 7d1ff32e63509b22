// The emulated PC's 1 MB of memory, addressed linearly; addresses wrap at 1 MB as on a PC whose
// A20 line is off.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace emulated {

// The guest structures are the PC's byte layouts, little-endian words included.
static_assert(std::endian::native == std::endian::little);

class Memory {
 public:
  static constexpr uint32_t Size = 0x100000;

  Memory();

  uint8_t* At(uint32_t linear) { return &bytes_[linear & (Size - 1)]; }
  const uint8_t* At(uint32_t linear) const { return &bytes_[linear & (Size - 1)]; }
  uint8_t Byte(uint32_t linear) const { return *At(linear); }
  uint16_t Word(uint32_t linear) const { return uint16_t(Byte(linear) | (Byte(linear + 1) << 8)); }
  uint32_t DoubleWord(uint32_t linear) const {
    return Word(linear) | (uint32_t(Word(linear + 2)) << 16);
  }
  void SetByte(uint32_t linear, uint8_t value) { *At(linear) = value; }
  void SetWord(uint32_t linear, uint16_t value);
  void SetDoubleWord(uint32_t linear, uint32_t value);

  uint8_t Byte(pc::FarPtr at) const { return Byte(pc::Linear(at)); }
  uint16_t Word(pc::FarPtr at) const { return Word(pc::Linear(at)); }
  void SetByte(pc::FarPtr at, uint8_t value) { SetByte(pc::Linear(at), value); }
  void SetWord(pc::FarPtr at, uint16_t value) { SetWord(pc::Linear(at), value); }

  // The BIOS data area, by the offsets of platform/pc_facts.h (pc::BiosShiftFlags, ...).
  uint8_t Bios(uint16_t offset) const { return Byte(pc::BiosDataArea + offset); }
  uint16_t BiosWord(uint16_t offset) const { return Word(pc::BiosDataArea + offset); }
  void SetBios(uint16_t offset, uint8_t value) { SetByte(pc::BiosDataArea + offset, value); }
  void SetBiosWord(uint16_t offset, uint16_t value) { SetWord(pc::BiosDataArea + offset, value); }

  // A guest structure (dos_structures.h) read or written whole, byte by byte, so that it may
  // wrap at the top of memory as the bytes do.
  template <typename Layout>
  Layout Load(pc::FarPtr at) const {
    static_assert(std::is_trivially_copyable_v<Layout>);
    Layout value;
    auto* bytes = reinterpret_cast<uint8_t*>(&value);
    for (uint32_t i = 0; i < sizeof(Layout); ++i)
      bytes[i] = Byte(pc::Linear(at) + i);
    return value;
  }
  template <typename Layout>
  void Store(pc::FarPtr at, const Layout& value) {
    static_assert(std::is_trivially_copyable_v<Layout>);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    for (uint32_t i = 0; i < sizeof(Layout); ++i)
      SetByte(pc::Linear(at) + i, bytes[i]);
  }

  pc::FarPtr Vector(uint8_t n) const { return {Word(n * 4u), Word(n * 4u + 2)}; }
  void SetVector(uint8_t n, pc::FarPtr to);

  // The linear address of a host pointer into this memory, or -1 when it points elsewhere.
  int64_t LinearOf(const void* p) const;

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace emulated
