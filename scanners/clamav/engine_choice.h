// Which engine checks: clamd, whose signatures are loaded once for every scan, when there is one,
// else clamscan, which loads them at each start.
//
// KELVORIN_CLAMD=PATH or HOST:PORT: that clamd and no other; one that does not answer ends the
// scan with a line that says why. KELVORIN_CLAMD=none: clamscan. Unset: the LocalSocket of clamd's
// configuration (KELVORIN_CLAMD_CONF, else /etc/clamav/clamd.conf) when clamd answers PING there;
// else clamscan, with a word of why when a socket was configured.
#pragma once

#include <string>

#include "scanners/clamav/clamd_address.h"

namespace clamav {

struct EngineChoice {
  enum class Kind { Clamscan, Clamd, Unreachable };
  Kind kind = Kind::Clamscan;
  ClamdAddress clamd;   // Clamd, and Unreachable: where it was looked for
  std::string version;  // Clamd: as it answers VERSION
  // Clamscan: why not clamd, when a configured one did not answer; Unreachable: why.
  std::string why;
};

EngineChoice ChooseEngine();

}  // namespace clamav
