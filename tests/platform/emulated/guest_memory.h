// The PC's memory as the tests read it, straight from the bytes: the chain of memory control
// blocks, and the bytes of a block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/emulated/program_loader.h"
#include "platform/pc_facts.h"

namespace test_platform {

struct Block {
  uint16_t mcb = 0;
  uint8_t type = 0;
  uint16_t owner = 0;
  uint16_t paragraphs = 0;
  friend bool operator==(const Block&, const Block&) = default;
};

// At most 32 blocks, so that a broken chain cannot hang a test.
inline std::vector<Block> McbChain(const emulated::Machine& pc) {
  std::vector<Block> chain;
  uint16_t mcb = emulated::FirstMcbSegment;
  for (int guard = 0; guard < 32; ++guard) {
    uint32_t at = mcb * 16u;
    Block block = {mcb, pc.memory().Byte(at + pc::McbType), pc.memory().Word(at + pc::McbOwner),
                   pc.memory().Word(at + pc::McbParagraphs)};
    chain.push_back(block);
    if (block.type != pc::McbMember) break;
    mcb = uint16_t(mcb + block.paragraphs + 1);
  }
  return chain;
}

inline std::string BytesAt(const emulated::Machine& pc, pc::FarPtr at, size_t bytes) {
  std::string text;
  for (size_t i = 0; i < bytes; ++i)
    text += char(pc.memory().Byte(pc::Linear(at) + uint32_t(i)));
  return text;
}

}  // namespace test_platform
