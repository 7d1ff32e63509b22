#include "platform/emulated/unemulated_call.h"

#include <string>

namespace emulated {

namespace {

// "INT 21h AX=3D00h is not emulated", or "INT 10h AX=1130h BH=05h is not emulated".
std::string Message(uint8_t vector, const pc::Regs& regs, const std::optional<SubFunction>& sub) {
  char text[64];
  int length =
      std::snprintf(text, sizeof text, "INT %02Xh AX=%04Xh", unsigned(vector), unsigned(regs.ax));
  if (sub) {
    std::snprintf(text + length, sizeof text - size_t(length), " %s=%02Xh", sub->name,
                  unsigned(sub->value));
  }
  return std::string(text) + " is not emulated";
}

}  // namespace

UnemulatedCall::UnemulatedCall(uint8_t vector, const pc::Regs& regs, std::optional<SubFunction> sub)
    : std::logic_error(Message(vector, regs, sub)), vector_(vector), regs_(regs) {}

int ReportUnemulatedCall(const char* program, const UnemulatedCall& call, std::FILE* out) {
  std::fprintf(out, "%s: %s\n", program, call.what());
  std::fflush(out);
  return UnemulatedCallExitStatus;
}

}  // namespace emulated
