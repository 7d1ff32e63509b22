#include "platform/emulated/unemulated_call.h"

#include <string>

namespace emulated {

namespace {

// "INT 21h AX=3900h is not emulated", or "INT 10h AX=1130h BH=05h is not emulated"; the
// service is "INT 21h" or a driver's name.
std::string Message(const std::string& service, const pc::Regs& regs,
                    const std::optional<SubFunction>& sub) {
  char text[64];
  int length = std::snprintf(text, sizeof text, "%s AX=%04Xh", service.c_str(), unsigned(regs.ax));
  if (sub) {
    std::snprintf(text + length, sizeof text - size_t(length), " %s=%02Xh", sub->name,
                  unsigned(sub->value));
  }
  return std::string(text) + " is not emulated";
}

std::string InterruptName(uint8_t vector) {
  char text[8];
  std::snprintf(text, sizeof text, "INT %02Xh", unsigned(vector));
  return text;
}

// "INT 33h AX=0000h goes to 0000:0000, where no code is emulated".
std::string MessageAt(uint8_t vector, const pc::Regs& regs, pc::FarPtr address) {
  char text[80];
  std::snprintf(text, sizeof text,
                "INT %02Xh AX=%04Xh goes to %04X:%04X, where no code is emulated", unsigned(vector),
                unsigned(regs.ax), unsigned(address.segment), unsigned(address.offset));
  return text;
}

// "a far call AX=0C00h to F000:E100, where no code is emulated".
std::string MessageOfFarCall(const pc::Regs& regs, pc::FarPtr entry) {
  char text[80];
  std::snprintf(text, sizeof text, "a far call AX=%04Xh to %04X:%04X, where no code is emulated",
                unsigned(regs.ax), unsigned(entry.segment), unsigned(entry.offset));
  return text;
}

}  // namespace

UnemulatedCall::UnemulatedCall(uint8_t vector, const pc::Regs& regs, pc::FarPtr address)
    : std::logic_error(MessageAt(vector, regs, address)), vector_(vector), regs_(regs) {}

UnemulatedCall::UnemulatedCall(uint8_t vector, const pc::Regs& regs, std::optional<SubFunction> sub)
    : std::logic_error(Message(InterruptName(vector), regs, sub)), vector_(vector), regs_(regs) {}

UnemulatedCall::UnemulatedCall(pc::FarPtr entry, const pc::Regs& regs)
    : std::logic_error(MessageOfFarCall(regs, entry)), regs_(regs) {}

UnemulatedCall::UnemulatedCall(const char* driver, const pc::Regs& regs)
    : std::logic_error(Message(driver, regs, std::nullopt)), regs_(regs) {}

int ReportUnemulatedCall(const char* program, const UnemulatedCall& call, std::FILE* out) {
  std::fprintf(out, "%s: %s\n", program, call.what());
  std::fflush(out);
  return UnemulatedCallExitStatus;
}

}  // namespace emulated
