// Strings of the tests: the bytes of a length-prefixed string as a host string, so that a
// failure prints them, and a length-prefixed string from a host one.
#pragma once

#include <string>

#include "text/short_string.h"

inline std::string AsStd(text::TextView view) {
  return std::string(reinterpret_cast<const char*>(view.data), view.length);
}

inline text::String FromStd(const std::string& s) {
  return text::TextView{reinterpret_cast<const uint8_t*>(s.data()), uint8_t(s.size())};
}
