// What the script library's operations give back: a value, or the reason there is none. Bad
// input is an everyday event for these tools, so it is a result, never an exception.
#pragma once

#include <string>

namespace script {

template <typename T>
struct Result {
  T value{};
  std::string error;  // empty when the operation succeeded

  bool ok() const { return error.empty(); }
};

}  // namespace script
