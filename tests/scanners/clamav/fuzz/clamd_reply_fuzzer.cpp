// libFuzzer's entry for clamd's scan replies: the first byte is the request's number, the second
// says what was sent (even: a descriptor, odd: a stream), the rest is the reply. Whatever it
// holds, a verdict comes only from the exact form: "N: " and the subject of what was sent, then
// "OK" for a clean file, or a printable name and " FOUND" for an infected one; "too large" only
// for a stream, in clamd's words; anything else is unexpected and names no virus.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scanners/clamav/clamd_reply.h"

namespace {

using clamav::ScanReply;
using clamav::ScanRequest;

// The length of "fd[DIGITS]: " or "stream: " at the start of `text`, or 0.
size_t SubjectLength(std::string_view text, ScanRequest scanned) {
  if (scanned == ScanRequest::Stream) return text.starts_with("stream: ") ? 8 : 0;
  if (!text.starts_with("fd[")) return 0;
  size_t close = text.find("]: ");
  if (close == std::string_view::npos || close == 3) return 0;
  bool digits = std::all_of(text.begin() + 3, text.begin() + long(close),
                            [](unsigned char c) { return c >= '0' && c <= '9'; });
  return digits ? close + 3 : 0;
}

void Check(bool property) {
  if (!property) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  unsigned request = data[0];
  ScanRequest scanned = (data[1] & 1) != 0 ? ScanRequest::Stream : ScanRequest::Descriptor;
  std::string_view reply(reinterpret_cast<const char*>(data + 2), size - 2);
  ScanReply read = clamav::ParseScanReply(reply, request, scanned);
  if (read.kind == ScanReply::Kind::Unexpected) {
    Check(read.virus.empty());
    return 0;
  }
  std::string number = std::to_string(request) + ": ";
  Check(reply.starts_with(number));
  std::string_view rest = reply.substr(number.size());
  if (read.kind == ScanReply::Kind::TooLarge) {
    Check(scanned == ScanRequest::Stream && rest == "INSTREAM size limit exceeded. ERROR" &&
          read.virus.empty());
    return 0;
  }
  size_t subject = SubjectLength(rest, scanned);
  Check(subject > 0);
  rest.remove_prefix(subject);
  if (read.kind == ScanReply::Kind::Clean) {
    Check(rest == "OK" && read.virus.empty());
    return 0;
  }
  Check(!read.virus.empty() && rest == read.virus + " FOUND");
  Check(std::all_of(read.virus.begin(), read.virus.end(),
                    [](unsigned char c) { return c >= 0x20 && c < 0x7F; }));
  Check(read.virus.front() != ' ' && read.virus.back() != ' ');
  return 0;
}
