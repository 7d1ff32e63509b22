// A hook on INT 21h, installed as the shell installs its own (pc::BindHandlerEntry), that notes
// every call reaching it and passes it on to DOS; for the console output functions it keeps the
// text too, as the shell's output hook would draw it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace test_platform {

struct DosCall {
  uint16_t ax = 0;
  uint16_t bx = 0;
  // 02h, 06h: DL; 09h: DS:DX up to the "$"; 40h: the CX bytes at DS:DX.
  std::string text;
};

class DosCallLog {
 public:
  explicit DosCallLog(emulated::Machine& pc)
      : pc_(pc), previous_(pc.memory().Vector(pc::DosServicesVector)) {
    active = this;
    pc.memory().SetVector(pc::DosServicesVector, pc::BindHandlerEntry(0, &Hook, previous_));
  }
  ~DosCallLog() {
    pc_.memory().SetVector(pc::DosServicesVector, previous_);
    active = nullptr;
  }
  DosCallLog(const DosCallLog&) = delete;
  DosCallLog& operator=(const DosCallLog&) = delete;

  const std::vector<DosCall>& calls() const { return calls_; }

  // AH of every call, in order.
  std::vector<uint8_t> Functions() const {
    std::vector<uint8_t> functions;
    for (const DosCall& call : calls_)
      functions.push_back(uint8_t(call.ax >> 8));
    return functions;
  }

  // The text of every output call, in order.
  std::string Output() const {
    std::string output;
    for (const DosCall& call : calls_)
      output += call.text;
    return output;
  }

 private:
  static bool Hook(pc::Regs& regs) {
    DosCall call = {regs.ax, regs.bx, {}};
    pc::FarPtr data = pc::MakeFar(regs.ds, regs.dx);
    switch (regs.AH()) {
      case 0x02:
      case 0x06:
        call.text = char(regs.DL());
        break;
      case 0x09:
        for (uint16_t i = 0; pc::PeekByte(data + i) != '$'; ++i)
          call.text += char(pc::PeekByte(data + i));
        break;
      case 0x40:
        for (uint16_t i = 0; i < regs.cx; ++i)
          call.text += char(pc::PeekByte(data + i));
        break;
    }
    active->calls_.push_back(call);
    return false;
  }

  inline static DosCallLog* active = nullptr;
  emulated::Machine& pc_;
  pc::FarPtr previous_;
  std::vector<DosCall> calls_;
};

}  // namespace test_platform
