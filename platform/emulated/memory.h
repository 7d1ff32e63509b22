// The emulated PC's 1 MB of memory, addressed linearly; addresses wrap at 1 MB as on a PC whose
// A20 line is off. BIOS data area offsets are named here, after the IBM PC technical reference.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/pc.h"

namespace emulated {

constexpr uint16_t BiosDataSegment = 0x0040;
constexpr uint16_t BiosEquipment = 0x0010;
constexpr uint16_t BiosMemorySizeKb = 0x0013;
constexpr uint16_t BiosShiftFlags = 0x0017;
constexpr uint16_t BiosKeyBufferHead = 0x001A;
constexpr uint16_t BiosKeyBufferTail = 0x001C;
constexpr uint16_t BiosKeyBuffer = 0x001E;  // 16 words up to 003Dh
constexpr uint16_t BiosKeyBufferEnd = 0x003E;
constexpr uint16_t BiosVideoMode = 0x0049;
constexpr uint16_t BiosColumns = 0x004A;
constexpr uint16_t BiosPageBytes = 0x004C;
constexpr uint16_t BiosCursorPositions = 0x0050;  // 8 words, one per page: row * 256 + column
constexpr uint16_t BiosCursorShape = 0x0060;      // word: top line * 256 + bottom line
constexpr uint16_t BiosActivePage = 0x0062;
constexpr uint16_t BiosCrtcPort = 0x0063;
constexpr uint16_t BiosTickCount = 0x006C;  // double word
constexpr uint16_t BiosMidnightFlag = 0x0070;
constexpr uint16_t BiosKeyBufferStart = 0x0080;  // offsets of the buffer's ends, AT and later
constexpr uint16_t BiosKeyBufferStop = 0x0082;
constexpr uint16_t BiosLastRow = 0x0084;     // rows - 1, EGA and later
constexpr uint16_t BiosCharHeight = 0x0085;  // word, EGA and later
constexpr uint16_t BiosKeyboardStatus = 0x0096;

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

  // The BIOS data area, by the offsets above.
  uint8_t Bios(uint16_t offset) const { return Byte(BiosDataSegment * 16u + offset); }
  uint16_t BiosWord(uint16_t offset) const { return Word(BiosDataSegment * 16u + offset); }
  void SetBios(uint16_t offset, uint8_t value) { SetByte(BiosDataSegment * 16u + offset, value); }
  void SetBiosWord(uint16_t offset, uint16_t value) {
    SetWord(BiosDataSegment * 16u + offset, value);
  }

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
