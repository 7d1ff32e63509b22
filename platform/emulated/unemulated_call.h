// A call that the emulated PC does not emulate. A real PC would have done something with it, so
// answering with the registers as they came would let the first new service the program uses
// seem to work in every test; instead the service throws this (the dispatch does, for a vector
// at code it cannot run), and it reaches the test, or kelvorin-sim, or kelvorin, with its message.
// Machine::Run and the execution call let it pass.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "platform/pc.h"

namespace emulated {

// The byte register that a function dispatches on beside AX (BH of INT 10h 1130h), named in the
// message so that it says which sub-function is missing.
struct SubFunction {
  const char* name = "";
  uint8_t value = 0;
};

// Derived from std::logic_error: a test that lets it escape fails with its what(), and nothing
// that catches the program's own ends (ProgramExit, InputExhausted) catches it.
class UnemulatedCall : public std::logic_error {
 public:
  // `vector` is the service's own interrupt, even when the program reached it through another.
  UnemulatedCall(uint8_t vector, const pc::Regs& regs, std::optional<SubFunction> sub = {});
  // INT `vector`, as raised, went to `address`, where neither a service, a bound handler entry nor
  // an IRET is: code that a PC would run, whatever it is, and the emulated PC cannot.
  UnemulatedCall(uint8_t vector, const pc::Regs& regs, pc::FarPtr address);
  // A far call to `entry`, where no routine of the emulated PC lives.
  UnemulatedCall(pc::FarPtr entry, const pc::Regs& regs);
  // A function that the driver named `driver`, entered by far calls, lacks ("XMS driver").
  UnemulatedCall(const char* driver, const pc::Regs& regs);

  // The interrupt of the call; none for a far call.
  std::optional<uint8_t> vector() const { return vector_; }
  // The registers as the call came, before the service looked at them.
  const pc::Regs& regs() const { return regs_; }

 private:
  std::optional<uint8_t> vector_;
  pc::Regs regs_;
};

// The exit status of kelvorin-sim and kelvorin when an unemulated call ends them: EX_SOFTWARE of
// sysexits.h, a fault inside the program's emulation rather than of its arguments or its run.
constexpr int UnemulatedCallExitStatus = 70;

// Writes "PROGRAM: MESSAGE" and a line end to `out` and answers UnemulatedCallExitStatus, for
// the host program that the call ends.
int ReportUnemulatedCall(const char* program, const UnemulatedCall& call, std::FILE* out);

}  // namespace emulated
