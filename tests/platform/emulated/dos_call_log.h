// A hook on INT 21h, installed as the shell installs its own (pc::BindHandlerEntry), that notes
// every call reaching it. The console output functions it answers itself, keeping their text, as
// the shell's output hook answers and draws them while a child runs (the emulated DOS has no
// console output of its own); every other call it passes on to DOS.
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
  static constexpr uint8_t InputRequest = 0xFF;
  static constexpr uint16_t StandardOutput = 1;
  static constexpr uint16_t StandardError = 2;

  static bool Hook(pc::Regs& regs) {
    DosCall call = {regs.ax, regs.bx, {}};
    pc::FarPtr data = pc::MakeFar(regs.ds, regs.dx);
    bool output = true;
    switch (regs.AH()) {
      case 0x02:
        call.text = char(regs.DL());
        break;
      case 0x06:
        output = regs.DL() != InputRequest;
        if (output) call.text = char(regs.DL());
        break;
      case 0x09:
        for (uint16_t i = 0; pc::PeekByte(data + i) != '$'; ++i)
          call.text += char(pc::PeekByte(data + i));
        break;
      case 0x40:
        output = regs.bx == StandardOutput || regs.bx == StandardError;
        for (uint16_t i = 0; output && i < regs.cx; ++i)
          call.text += char(pc::PeekByte(data + i));
        if (output) regs.ax = regs.cx;
        break;
      default:
        output = false;
    }
    active->calls_.push_back(call);
    if (output) regs.SetCarry(false);
    return output;
  }

  inline static DosCallLog* active = nullptr;
  emulated::Machine& pc_;
  pc::FarPtr previous_;
  std::vector<DosCall> calls_;
};

}  // namespace test_platform
