// Code page 866 as the host shows it: UTF-8, for screen dumps and the terminal.
#pragma once

#include <cstdint>
#include <string>

namespace emulated {

// The glyph of a code page 866 character, control-range glyphs included, appended as UTF-8.
void AppendCp866AsUtf8(std::string& out, uint8_t character);

}  // namespace emulated
