// The keys typed while a host program runs, without the terminal's mouse reports: mouse
// reporting is off then, but a report already on its way (or a terminal that is slow to stop)
// must not reach the program as text. SGR reports (ESC [ < b ; x ; y M or m) are dropped whole,
// however the reads cut them; every other byte passes in order. A byte that may start a report
// waits until the next one tells, or until Flush.
#pragma once

#include <string>
#include <string_view>

namespace terminal {

class MouseReportFilter {
 public:
  // What of `bytes` goes on to the program.
  std::string Pass(std::string_view bytes);
  // What waits to be told apart: the input went quiet, so it is a key after all (a lone Esc).
  std::string Flush();

 private:
  // 0 no report under way; 1 ESC seen; 2 ESC [; 3 ESC [ < and its parameters.
  int stage_ = 0;
  std::string held_;
};

}  // namespace terminal
