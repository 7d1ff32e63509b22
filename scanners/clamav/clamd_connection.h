// One connection to clamd, in its "z" protocol: each command and each reply ends with a NUL.
// Every wait has a time-out, and a broken connection is a result, never a signal (SIGPIPE).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "scanners/clamav/clamd_address.h"

namespace clamav {

class ClamdConnection {
 public:
  ClamdConnection() = default;
  ClamdConnection(const ClamdConnection&) = delete;
  ClamdConnection& operator=(const ClamdConnection&) = delete;
  ~ClamdConnection() { Close(); }

  // False, with why in words, when clamd cannot be reached: no such socket, a path that is no
  // socket, a host that does not resolve, refused, no answer in `timeout`.
  bool Open(const ClamdAddress& address, std::chrono::milliseconds timeout, std::string& why);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  // Sends "zCOMMAND\0".
  bool Send(std::string_view command);
  // The descriptor for FILDES, in a message of one byte.
  bool SendDescriptor(int fd);

  enum class Streamed { Whole, AnsweredEarly, Broken, FileUnreadable };
  // The file's bytes as INSTREAM chunks (a length of four bytes, big-endian, then the bytes), and
  // the chunk of length 0 that ends them. clamd may answer before the end (a stream over its
  // limit), and then closes: the rest is not sent.
  Streamed SendStream(int file);

  // The next reply without its NUL; nullopt when the connection ended or broke before one was
  // whole, none came in `timeout`, or more came than any reply of clamd's holds.
  std::optional<std::string> Reply(std::chrono::milliseconds timeout);

 private:
  bool WaitFor(short events, std::chrono::milliseconds timeout);
  bool SendAll(const char* bytes, size_t size);

  int fd_ = -1;
  std::string pending_;  // bytes read after the last reply's end
  std::chrono::milliseconds sendTimeout_{0};
};

// The question clamd answers at once: "PING", "PONG". True when it did.
bool Answers(const ClamdAddress& address, std::chrono::milliseconds timeout, std::string& why);

}  // namespace clamav
