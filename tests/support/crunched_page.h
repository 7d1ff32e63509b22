// DecodeCrunched on the emulated PC as its tests and its fuzzer run it: the data in free memory
// above the program's block, the colour text page filled with a mark so that a cell left alone
// shows, and every byte of the PC's memory outside the page compared before and after.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/emulated/memory.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "shell/crunched_image.h"

namespace test_support {

struct DecodedPage {
  std::vector<uint16_t> cells;   // the page's 2000 cells, row by row
  bool belowUnchanged = false;   // the memory below the page
  bool beyondUnchanged = false;  // and beyond it
};

// What every cell holds before a decode.
constexpr uint16_t UntouchedCell = 0x4CFE;
// The most data that fits between the source and the end of its segment.
constexpr uint32_t MaxCrunchedBytes = 0xFFFF;

inline DecodedPage DecodeOnPage(emulated::Machine& pc, const std::vector<uint8_t>& data,
                                uint16_t count) {
  constexpr pc::FarPtr Source = pc::MakeFar(0x6000, 0);
  constexpr pc::FarPtr Page = pc::MakeFar(pc::ColourVideoSegment, 0);
  constexpr uint32_t PageLinear = pc::Linear(Page);
  constexpr uint32_t PageBytes = shell::crunched::PageCells * 2;
  emulated::Memory& memory = pc.memory();
  for (size_t i = 0; i < data.size() && i < MaxCrunchedBytes; ++i)
    memory.SetByte(Source + uint16_t(i), data[i]);
  for (uint32_t cell = 0; cell < shell::crunched::PageCells; ++cell)
    memory.SetWord(PageLinear + cell * 2, UntouchedCell);
  std::vector<uint8_t> before(memory.At(0), memory.At(0) + emulated::Memory::Size);

  shell::DecodeCrunched(Source, Page, count);

  const uint8_t* after = memory.At(0);
  DecodedPage decoded;
  decoded.belowUnchanged = std::memcmp(before.data(), after, PageLinear) == 0;
  decoded.beyondUnchanged =
      std::memcmp(before.data() + PageLinear + PageBytes, after + PageLinear + PageBytes,
                  emulated::Memory::Size - PageLinear - PageBytes) == 0;
  for (uint32_t cell = 0; cell < shell::crunched::PageCells; ++cell)
    decoded.cells.push_back(memory.Word(PageLinear + cell * 2));
  return decoded;
}

}  // namespace test_support
