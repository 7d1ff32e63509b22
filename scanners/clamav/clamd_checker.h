// One of a scan's connections to clamd, on a thread of its own: it takes files from the pipeline,
// each in a session (IDSESSION) with one request at a time, by descriptor (FILDES) over a local
// socket and as a stream (INSTREAM) over TCP, and hands back each verdict. A session that clamd
// closed (a stream over its limit, an unexpected reply, its idle time-out) is opened again; a
// clamd that cannot be reached again, or breaks a connection mid-request, has gone.
#pragma once

#include <optional>
#include <string_view>

#include "scanners/clamav/clamd_address.h"
#include "scanners/clamav/clamd_connection.h"
#include "scanners/clamav/clamd_pipeline.h"

namespace clamav {

// The line's words for a file that clamd left unanswered.
inline constexpr std::string_view ClamdWentAway = "clamd went away";

class ClamdChecker {
 public:
  ClamdChecker(const ClamdAddress& address, Pipeline& pipeline)
      : address_(address), pipeline_(pipeline) {}

  // Until the pipeline is closed and empty.
  void Run();

 private:
  FileVerdict Check(const Job& job);
  bool OpenSession();
  // The verdict; nullopt when the connection broke before a reply.
  std::optional<FileVerdict> Request(const Job& job);

  const ClamdAddress& address_;
  Pipeline& pipeline_;
  ClamdConnection connection_;
  unsigned request_ = 0;   // the session's last request's number
  bool answered_ = false;  // the session has answered one
};

}  // namespace clamav
