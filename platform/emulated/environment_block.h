// A program's environment block as DOS lays it out: each variable an ASCIIZ string, an empty
// string after the last, then the count 0001h and the program's path as an ASCIIZ string.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emulated {

class Memory;

// The largest environment DOS copies for a child.
constexpr uint32_t EnvironmentLimitBytes = 0x8000;

std::string EnvironmentBlockBytes(const std::vector<std::string>& variables,
                                  std::string_view programPath);

// The variables of the block at `segment`, none for segment 0; nullopt when no empty string ends
// them within EnvironmentLimitBytes.
std::optional<std::vector<std::string>> EnvironmentVariables(const Memory& memory,
                                                             uint16_t segment);

}  // namespace emulated
