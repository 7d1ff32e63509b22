// Whole files in and out, for the host tools of the DOSBox tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace script {

// The file's bytes; nullopt when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);

// Creates or replaces the file; false when it cannot be written.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace script
