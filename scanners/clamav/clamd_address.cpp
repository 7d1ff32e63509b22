/*
 * Turns a word into clamd's address and back, and finds the socket that a configuration sets.
 * ParseClamdAddress refuses nothing: the whole text stands as a local path unless a host and a
 * valid port can be split off. Nothing here touches disk or network, so a wrong name shows only on
 * connecting.
 */
#include "scanners/clamav/clamd_address.h"

#include <algorithm>
#include <cctype>

#include "scanners/common/shown_text.h"

namespace clamav {

namespace {

constexpr unsigned long LargestPort = 65535;
constexpr std::string_view Blanks = " \t\r";

bool IsPort(std::string_view text) {
  // Five digits at most keep std::stoul from throwing on a huge number; 99999 gets through here
  // and fails the range test below.
  if (text.empty() || text.size() > 5 ||
      !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  unsigned long port = std::stoul(std::string(text));
  return port >= 1 && port <= LargestPort;
}

std::string_view Trimmed(std::string_view text) {
  size_t start = text.find_first_not_of(Blanks);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(Blanks) - start + 1);
}

}  // namespace

std::string ClamdAddress::Shown() const {
  if (kind == Kind::Local) return scanner::Shown(path);
  bool literalV6 = host.find(':') != std::string::npos;
  return scanner::Printable((literalV6 ? "[" + host + "]" : host) + ":" + port);
}

ClamdAddress ParseClamdAddress(std::string_view text) {
  ClamdAddress address;
  address.path = std::string(text);
  size_t colon = text.rfind(':');
  if (text.find('/') != std::string_view::npos || colon == std::string_view::npos || colon == 0 ||
      !IsPort(text.substr(colon + 1)))
    return address;
  std::string_view host = text.substr(0, colon);
  // The brackets go, since getaddrinfo wants a bare "::1"; Shown puts them back for a host with a
  // colon.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  address.kind = ClamdAddress::Kind::Tcp;
  address.path.clear();
  address.host = std::string(host);
  address.port = std::string(text.substr(colon + 1));
  return address;
}

std::optional<std::string> LocalSocketOf(std::string_view configuration) {
  constexpr std::string_view Option = "LocalSocket";
  while (!configuration.empty()) {
    size_t end = std::min(configuration.find('\n'), configuration.size());
    std::string_view line = Trimmed(configuration.substr(0, end));
    // Without a last newline, end is the size, and the limit keeps remove_prefix within the text.
    configuration.remove_prefix(std::min(end + 1, configuration.size()));
    // A blank must follow the word, or "LocalSocketGroup" would match too.
    if (!line.starts_with(Option) || line.size() == Option.size() ||
        Blanks.find(line[Option.size()]) == std::string_view::npos)
      continue;
    std::string_view value = Trimmed(line.substr(Option.size()));
    if (!value.empty()) return std::string(value);
  }
  return std::nullopt;
}

}  // namespace clamav
