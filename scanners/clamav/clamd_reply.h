// clamd's reply to one scan in a session (IDSESSION), taken strictly: the request's number, what
// was scanned, then the verdict, and nothing else:
//
//   "3: fd[12]: OK"                          "3: stream: OK"
//   "3: fd[12]: Kelvorin.Test FOUND"         "3: stream: Kelvorin.Test FOUND"
//   "3: INSTREAM size limit exceeded. ERROR" (a stream longer than its StreamMaxLength)
//
// Anything else (another number, an ERROR of clamd's, a word it never says) is unexpected: the
// file was not checked, whatever the reply may seem to say.
#pragma once

#include <string>
#include <string_view>

namespace clamav {

enum class ScanRequest { Descriptor, Stream };

struct ScanReply {
  enum class Kind { Clean, Infected, TooLarge, Unexpected };
  Kind kind = Kind::Unexpected;
  std::string virus;  // Infected
};

ScanReply ParseScanReply(std::string_view reply, unsigned request, ScanRequest scanned);

// clamd's answer to VERSION, "ClamAV 1.4.6/27000/Mon Jan  4 09:27:02 2027"; false for anything
// that does not start "ClamAV " and hold printable ASCII only.
bool IsVersion(std::string_view reply);

}  // namespace clamav
