#include "scanners/clamav/clamd_checker.h"

#include <unistd.h>

#include <chrono>
#include <string>

#include "scanners/clamav/clamd_reply.h"
#include "scanners/common/shown_text.h"

namespace clamav {

namespace {

constexpr std::chrono::milliseconds ConnectTimeout{5000};
// clamd gives up on a file after its MaxScanTime (120 s by default); a little more than that.
constexpr std::chrono::milliseconds ScanTimeout{150000};

// A reply as a line quotes it: enough to tell what it was.
constexpr size_t LongestQuoted = 120;

std::string Shortened(const std::string& reply) {
  return reply.size() <= LongestQuoted ? reply : reply.substr(0, LongestQuoted) + "...";
}

FileVerdict NotChecked(std::string why) {
  return {Finding::NotChecked, std::move(why)};
}

}  // namespace

void ClamdChecker::Run() {
  Job job;
  while (pipeline_.Pop(job)) {
    FileVerdict verdict = pipeline_.Gone() ? NotChecked(std::string(ClamdWentAway)) : Check(job);
    close(job.fd);
    pipeline_.Done(job.entry, std::move(verdict));
  }
  if (connection_.IsOpen()) connection_.Send("END");
}

FileVerdict ClamdChecker::Check(const Job& job) {
  // A session that answered before may have been closed by clamd since: one more try.
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool reused = connection_.IsOpen() && answered_;
    if (!connection_.IsOpen() && !OpenSession()) break;
    std::optional<FileVerdict> verdict = Request(job);
    if (verdict) return *verdict;
    connection_.Close();
    if (!reused) break;
  }
  pipeline_.SetGone();
  return NotChecked(std::string(ClamdWentAway));
}

bool ClamdChecker::OpenSession() {
  std::string why;
  request_ = 0;
  answered_ = false;
  return connection_.Open(address_, ConnectTimeout, why) && connection_.Send("IDSESSION");
}

std::optional<FileVerdict> ClamdChecker::Request(const Job& job) {
  ++request_;
  ScanRequest scanned =
      address_.kind == ClamdAddress::Kind::Local ? ScanRequest::Descriptor : ScanRequest::Stream;
  if (scanned == ScanRequest::Descriptor) {
    if (!connection_.Send("FILDES") || !connection_.SendDescriptor(job.fd)) return std::nullopt;
  } else {
    if (!connection_.Send("INSTREAM")) return std::nullopt;
    switch (connection_.SendStream(job.fd)) {
      case ClamdConnection::Streamed::Whole:
      case ClamdConnection::Streamed::AnsweredEarly:
        break;
      case ClamdConnection::Streamed::Broken:
        return std::nullopt;
      case ClamdConnection::Streamed::FileUnreadable:
        connection_.Close();  // a stream cannot be taken back: the session starts again
        return FileVerdict{Finding::Unreadable, {}};
    }
  }
  std::optional<std::string> reply = connection_.Reply(ScanTimeout);
  if (!reply) return std::nullopt;
  answered_ = true;
  ScanReply read = ParseScanReply(*reply, request_, scanned);
  switch (read.kind) {
    case ScanReply::Kind::Clean:
      return FileVerdict{};
    case ScanReply::Kind::Infected:
      return FileVerdict{Finding::Infected, read.virus};
    case ScanReply::Kind::TooLarge:
      connection_.Close();
      return NotChecked("larger than clamd takes (" + std::to_string(job.size) + " bytes)");
    case ScanReply::Kind::Unexpected:
      break;
  }
  connection_.Close();  // what else it may say on this session is anyone's guess
  return NotChecked("clamd answered \"" + scanner::Printable(Shortened(*reply)) + "\"");
}

}  // namespace clamav
