#include "platform/terminal/mouse_report_filter.h"

#include <algorithm>

namespace terminal {

namespace {

constexpr char Esc = '\x1b';
// Longer than any report the terminal sends: what is held is then no report.
constexpr size_t LongestReport = 32;

}  // namespace

std::string MouseReportFilter::Pass(std::string_view bytes) {
  std::string out;
  for (char byte : bytes) {
    if (stage_ == 0 && byte != Esc) {
      out += byte;
      continue;
    }
    held_ += byte;
    bool goesOn = (stage_ == 0 && byte == Esc) || (stage_ == 1 && byte == '[') ||
                  (stage_ == 2 && byte == '<') ||
                  (stage_ == 3 && ((byte >= '0' && byte <= '9') || byte == ';'));
    if (stage_ == 3 && (byte == 'M' || byte == 'm')) {
      held_.clear();  // a whole report: dropped
      stage_ = 0;
    } else if (goesOn && held_.size() < LongestReport) {
      stage_ = std::min(stage_ + 1, 3);
    } else {
      // No report: what was held goes on, and the last byte is looked at anew (it may be an Esc
      // that starts one).
      held_.pop_back();
      out += held_;
      held_.clear();
      stage_ = 0;
      out += Pass(std::string_view(&byte, 1));
    }
  }
  return out;
}

std::string MouseReportFilter::Flush() {
  std::string out;
  out.swap(held_);
  stage_ = 0;
  return out;
}

}  // namespace terminal
