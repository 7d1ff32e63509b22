/*
 * Builds a program's environment block as bytes, and reads the variables of such a block back from
 * the PC's memory. Reading stops at the empty string, so the count and path behind it are not
 * returned.
 */
#include "platform/emulated/environment_block.h"

#include "platform/emulated/memory.h"

namespace emulated {

std::string EnvironmentBlockBytes(const std::vector<std::string>& variables,
                                  std::string_view programPath) {
  std::string bytes;
  for (const std::string& variable : variables) {
    bytes += variable;
    bytes += '\0';
  }
  bytes += '\0';
  bytes += '\x01';
  bytes += '\0';
  bytes += programPath;
  bytes += '\0';
  return bytes;
}

std::optional<std::vector<std::string>> EnvironmentVariables(const Memory& memory,
                                                             uint16_t segment) {
  std::vector<std::string> variables;
  if (segment == 0) return variables;
  std::string variable;
  for (uint32_t offset = 0; offset < EnvironmentLimitBytes; ++offset) {
    char c = char(memory.Byte(pc::MakeFar(segment, uint16_t(offset))));
    if (c != '\0') {
      variable += c;
      continue;
    }
    // A zero byte with nothing collected is the empty string that ends the list.
    if (variable.empty()) return variables;
    variables.push_back(std::move(variable));
    // A moved-from string has unspecified contents, so it is emptied before the next variable.
    variable.clear();
  }
  return std::nullopt;
}

}  // namespace emulated
