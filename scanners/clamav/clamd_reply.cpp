/*
 * Reads a scan's reply by taking known words off its front, the request's number and then the
 * subject, and comparing what remains. Only an exact "OK" there makes a file clean; a reply that
 * fits no form gives a default ScanReply. IsVersion stands apart and looks at a reply without a
 * number.
 */
#include "scanners/clamav/clamd_reply.h"

#include <algorithm>
#include <cctype>

namespace clamav {

namespace {

constexpr std::string_view Separator = ": ";
constexpr std::string_view Clean = "OK";
constexpr std::string_view FoundSuffix = " FOUND";
constexpr std::string_view TooLarge = "INSTREAM size limit exceeded. ERROR";
constexpr std::string_view StreamSubject = "stream";
constexpr std::string_view DescriptorStart = "fd[";
constexpr std::string_view VersionStart = "ClamAV ";

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool Printable(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return c >= 0x20 && c < 0x7F; });
}

// Takes `word` from the front of `text`; false, leaving it, when it is not there.
bool Take(std::string_view& text, std::string_view word) {
  if (!text.starts_with(word)) return false;
  text.remove_prefix(word.size());
  return true;
}

// "fd[12]: " or "stream: "
bool TakeSubject(std::string_view& text, ScanRequest scanned) {
  if (scanned == ScanRequest::Stream) return Take(text, StreamSubject) && Take(text, Separator);
  if (!Take(text, DescriptorStart)) return false;
  // With "fd[" taken, "12]: OK" has its bracket at 2; three characters go, leaving ": OK".
  size_t close = text.find("]");
  if (close == std::string_view::npos || !AllDigits(text.substr(0, close))) return false;
  text.remove_prefix(close + 1);
  return Take(text, Separator);
}

}  // namespace

ScanReply ParseScanReply(std::string_view reply, unsigned request, ScanRequest scanned) {
  // The separator guards the number: for request 1, "12: stream: OK" leaves "2: stream: OK" and
  // fails.
  if (!Take(reply, std::to_string(request)) || !Take(reply, Separator)) return {};
  // This reply names no subject, so it must be tested before TakeSubject turns it down.
  if (scanned == ScanRequest::Stream && reply == TooLarge) return {ScanReply::Kind::TooLarge, {}};
  if (!TakeSubject(reply, scanned)) return {};
  if (reply == Clean) return {ScanReply::Kind::Clean, {}};
  if (!reply.ends_with(FoundSuffix)) return {};
  std::string_view virus = reply.substr(0, reply.size() - FoundSuffix.size());
  // The name enters the verdict unchanged, so a tab or line break, which would split an output
  // line, is refused here.
  if (virus.empty() || !Printable(virus) || virus.front() == ' ' || virus.back() == ' ') return {};
  return {ScanReply::Kind::Infected, std::string(virus)};
}

bool IsVersion(std::string_view reply) {
  return reply.size() > VersionStart.size() && reply.starts_with(VersionStart) && Printable(reply);
}

}  // namespace clamav
