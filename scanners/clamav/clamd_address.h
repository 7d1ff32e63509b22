// Where clamd listens, as KELVORIN_CLAMD or clamd's own configuration names it: a path is its
// local (unix) socket, "HOST:PORT" clamd over TCP, on this machine or another ("[::1]:3310" for a
// literal IPv6 host).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace clamav {

struct ClamdAddress {
  enum class Kind { Local, Tcp };
  Kind kind = Kind::Local;
  std::string path;  // Local
  std::string host;  // Tcp
  std::string port;  // Tcp: digits

  // As a line names it: the path, or HOST:PORT.
  std::string Shown() const;
};

// A word with a "/" is a path; else one whose part after its last ":" is a port (1 to 65535) is
// HOST:PORT; anything else is a path too.
ClamdAddress ParseClamdAddress(std::string_view text);

// The value of `LocalSocket` in the text of a clamd.conf: the first line whose first word it is,
// comments ("#") aside; nullopt when no line sets it.
std::optional<std::string> LocalSocketOf(std::string_view configuration);

}  // namespace clamav
