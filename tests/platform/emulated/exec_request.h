// INT 21h 4B00h as a parent program calls it: the path, the command tail, the FCBs and the
// parameter block written into the parent's image area, then the call through the table.
#pragma once

#include <cstdint>
#include <string>

#include "platform/emulated/machine.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace test_platform {

struct ExecRequest {
  std::string path = {};
  std::string tail = {};     // the text; its length byte and the CR are added
  uint16_t environment = 0;  // 0: a copy of the parent's
  std::string firstFcb = std::string(16, '\0');
  std::string secondFcb = std::string(16, '\0');
};

// Where the request lies in the image area.
constexpr uint16_t ExecPathOffset = 0x0000;
constexpr uint16_t ExecTailOffset = 0x0100;
constexpr uint16_t ExecFirstFcbOffset = 0x0200;
constexpr uint16_t ExecSecondFcbOffset = 0x0240;
constexpr uint16_t ExecBlockOffset = 0x0280;

inline void PokeBytes(pc::FarPtr at, const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i)
    pc::PokeByte(at + uint16_t(i), uint8_t(bytes[i]));
}

// The registers that DOS answers with.
inline pc::Regs Exec(const emulated::Machine& pc, const ExecRequest& request) {
  uint16_t image = pc.ImageSegment();
  PokeBytes(pc::MakeFar(image, ExecPathOffset), request.path + '\0');
  PokeBytes(pc::MakeFar(image, ExecTailOffset), char(request.tail.size()) + request.tail + '\r');
  PokeBytes(pc::MakeFar(image, ExecFirstFcbOffset), request.firstFcb);
  PokeBytes(pc::MakeFar(image, ExecSecondFcbOffset), request.secondFcb);
  pc::FarPtr block = pc::MakeFar(image, ExecBlockOffset);
  pc::PokeWord(block, request.environment);
  const uint16_t pointers[] = {ExecTailOffset, ExecFirstFcbOffset, ExecSecondFcbOffset};
  for (uint16_t i = 0; i < 3; ++i) {
    pc::PokeWord(block + uint16_t(2 + 4 * i), pointers[i]);
    pc::PokeWord(block + uint16_t(4 + 4 * i), image);
  }
  pc::Regs regs = {
      .ax = 0x4B00, .bx = ExecBlockOffset, .dx = ExecPathOffset, .ds = image, .es = image};
  pc::Interrupt(pc::DosServicesVector, regs);
  return regs;
}

}  // namespace test_platform
