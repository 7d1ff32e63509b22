// What the adapter takes from clamd's words: a scan's reply only in the exact form clamd gives it
// for the request that was sent, a version only as clamd says it, and where clamd listens from
// KELVORIN_CLAMD or from clamd.conf's LocalSocket.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "scanners/clamav/clamd_address.h"
#include "scanners/clamav/clamd_reply.h"

namespace {

using clamav::ScanReply;
using clamav::ScanRequest;
using Kind = ScanReply::Kind;

// Each row is a reply, the number and kind of the request it should answer, and what the parser
// must make of them. A reply passes only when number, kind and ending all match, so a near miss
// such as "OKAY" or "OK" with a trailing space comes out as Unexpected and never as Clean.
TEST(ClamdReply, OnlyTheExactFormForThisRequestIsAVerdict) {
  struct Case {
    const char* reply;
    unsigned request;
    // How the file was sent: a Descriptor request expects "fd[N]" in the reply, a Stream request
    // expects "stream".
    ScanRequest scanned;
    Kind kind;
    const char* virus;
  };
  const ScanRequest fd = ScanRequest::Descriptor, stream = ScanRequest::Stream;
  for (const Case& c : {
           // Number 3 matches request 3 and "fd[12]" suits a descriptor, so "OK" means Clean. The
           // 12 is not passed to the parser, which can only check that it is a number: "fd[x]" is
           // refused below.
           Case{"3: fd[12]: OK", 3, fd, Kind::Clean, ""},
           Case{"3: fd[12]: Kelvorin.Test.UNOFFICIAL FOUND", 3, fd, Kind::Infected,
                "Kelvorin.Test.UNOFFICIAL"},
           Case{"12: stream: OK", 12, stream, Kind::Clean, ""},
           Case{"1: stream: Win.Test.EICAR_HDB-1 FOUND", 1, stream, Kind::Infected,
                "Win.Test.EICAR_HDB-1"},
           Case{"2: INSTREAM size limit exceeded. ERROR", 2, stream, Kind::TooLarge, ""},
           // Another request's reply, or none of a session's.
           Case{"4: fd[12]: OK", 3, fd, Kind::Unexpected, ""},
           Case{"13: fd[12]: OK", 1, fd, Kind::Unexpected, ""},
           Case{"fd[12]: OK", 1, fd, Kind::Unexpected, ""},
           // What was scanned is not what was sent.
           Case{"1: stream: OK", 1, fd, Kind::Unexpected, ""},
           Case{"1: fd[12]: OK", 1, stream, Kind::Unexpected, ""},
           Case{"1: fd[x]: OK", 1, fd, Kind::Unexpected, ""},
           Case{"1: INSTREAM size limit exceeded. ERROR", 1, fd, Kind::Unexpected, ""},
           // clamd's errors and words that only look like verdicts.
           Case{"1: fd[12]: Can't open file or directory ERROR", 1, fd, Kind::Unexpected, ""},
           Case{"1: fd[12]: OK ", 1, fd, Kind::Unexpected, ""},
           Case{"1: fd[12]: OKAY", 1, fd, Kind::Unexpected, ""},
           Case{"1: fd[12]:  FOUND", 1, fd, Kind::Unexpected, ""},
           Case{"1: fd[12]: FOUND", 1, fd, Kind::Unexpected, ""},
           Case{"1: fd[12]: Bad\x1b[31m FOUND", 1, fd, Kind::Unexpected, ""},
           Case{"1: fd[12]: O", 1, fd, Kind::Unexpected, ""},
           Case{"", 1, fd, Kind::Unexpected, ""},
       }) {
    SCOPED_TRACE(c.reply);
    ScanReply read = clamav::ParseScanReply(c.reply, c.request, c.scanned);
    EXPECT_EQ(read.kind, c.kind);
    // Compared in every row, so a refused reply must also leave the name empty.
    EXPECT_EQ(read.virus, c.virus);
  }
}

// The bare word with nothing after it is refused, and so is a version that carries control bytes,
// here a sequence that sets a terminal's title.
TEST(ClamdReply, AVersionIsClamdsOwnWords) {
  EXPECT_TRUE(clamav::IsVersion("ClamAV 1.4.6"));
  EXPECT_TRUE(clamav::IsVersion("ClamAV 1.4.6/27000/Mon Jan  4 09:27:02 2027"));
  EXPECT_FALSE(clamav::IsVersion("ClamAV "));
  EXPECT_FALSE(clamav::IsVersion("PONG"));
  EXPECT_FALSE(clamav::IsVersion("ClamAV 1.4.6\x1b]0;title\a"));
}

// Text is Tcp only with a host, a colon and a port from 1 to 65535. Anything else stays whole as a
// local path: "scanhost:65536" is one past the last port, ":3310" has no host, and the slash in
// "./odd:3310" makes it a path.
TEST(ClamdAddress, APathOrHostAndPort) {
  struct Case {
    const char* text;
    clamav::ClamdAddress::Kind kind;
    const char* path;
    const char* host;
    const char* port;
  };
  using K = clamav::ClamdAddress::Kind;
  for (const Case& c : {Case{"/run/clamav/clamd.ctl", K::Local, "/run/clamav/clamd.ctl", "", ""},
                        Case{"clamd.sock", K::Local, "clamd.sock", "", ""},
                        Case{"scanhost:3310", K::Tcp, "", "scanhost", "3310"},
                        Case{"127.0.0.1:1", K::Tcp, "", "127.0.0.1", "1"},
                        Case{"[::1]:3310", K::Tcp, "", "::1", "3310"},
                        Case{"./odd:3310", K::Local, "./odd:3310", "", ""},
                        Case{"scanhost:0", K::Local, "scanhost:0", "", ""},
                        Case{"scanhost:65536", K::Local, "scanhost:65536", "", ""},
                        Case{"scanhost:", K::Local, "scanhost:", "", ""},
                        Case{":3310", K::Local, ":3310", "", ""}}) {
    SCOPED_TRACE(c.text);
    clamav::ClamdAddress address = clamav::ParseClamdAddress(c.text);
    // All four fields are checked in each row, so those that the kind does not use must be empty.
    EXPECT_EQ(address.kind, c.kind);
    EXPECT_EQ(address.path, c.path);
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
  }
  // The host is kept without its brackets, and Shown() puts them back, since the colons of "::1"
  // would otherwise run into the port's.
  EXPECT_EQ(clamav::ParseClamdAddress("[::1]:3310").Shown(), "[::1]:3310");
}

// The keyword must match as a whole word, so LocalSocketGroup does not count. Blanks around the
// path and a carriage return are cut, and the first of two settings wins.
TEST(ClamdAddress, TheLocalSocketOfAConfiguration) {
  struct Case {
    const char* configuration;
    // Empty when no path is set; a keyword without a value must not take the next line as its
    // path.
    std::optional<std::string> socket;
  };
  for (const Case& c :
       {Case{"LocalSocket /run/clamav/clamd.ctl\n", "/run/clamav/clamd.ctl"},
        Case{"# LocalSocket /commented\nFixStaleSocket true\n  LocalSocket\t/tmp/c.sock  \r\n",
             "/tmp/c.sock"},
        Case{"LocalSocketGroup clamav\nLocalSocketMode 666\n", std::nullopt},
        Case{"LocalSocket\nTCPSocket 3310\n", std::nullopt},
        Case{"LocalSocket /first\nLocalSocket /second\n", "/first"}, Case{"", std::nullopt}}) {
    SCOPED_TRACE(c.configuration);
    EXPECT_EQ(clamav::LocalSocketOf(c.configuration), c.socket);
  }
}

}  // namespace
