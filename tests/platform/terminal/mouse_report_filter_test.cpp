// The keys for a host program without the terminal's mouse reports: reports dropped whole
// wherever the reads cut them, everything else in order, a held Esc given up when input stops.
#include "platform/terminal/mouse_report_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MouseReportFilter, DropsReportsAndPassesTheRest) {
  struct {
    std::string in;
    std::string out;
  } const cases[] = {
      {"abc\r", "abc\r"},
      {"y\x1b[<0;10;5M\x1b[<0;10;5mn", "yn"},
      {"\x1b[<35;80;25M\x1b[<64;1;1M", ""},
      {"\x1b[A\x1b[<\x1b[B", "\x1b[A\x1b[<\x1b[B"},  // keys, and a report that never came
      {"\x1b\x1b[<0;1;1M", "\x1b"},                  // Esc, then a report
      {"\x1b[<0;1;1X", "\x1b[<0;1;1X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    terminal::MouseReportFilter filter;
    EXPECT_EQ(filter.Pass(c.in) + filter.Flush(), c.out);
  }
}

TEST(MouseReportFilter, AReportCutBetweenReadsIsStillDropped) {
  const std::string input = "a\x1b[<2;33;21Mb\x1b[<2;33;21mc";
  for (size_t cut = 0; cut <= input.size(); ++cut) {
    terminal::MouseReportFilter filter;
    std::string out = filter.Pass(input.substr(0, cut));
    out += filter.Pass(input.substr(cut));
    EXPECT_EQ(out + filter.Flush(), "abc") << cut;
  }
}

TEST(MouseReportFilter, ALoneEscWaitsForTheInputToGoQuiet) {
  terminal::MouseReportFilter filter;
  EXPECT_EQ(filter.Pass("x\x1b"), "x");
  EXPECT_EQ(filter.Flush(), "\x1b");
  EXPECT_EQ(filter.Flush(), "");
}

}  // namespace
