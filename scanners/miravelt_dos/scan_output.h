// What the scanner says: lines through DOS's output on handle 1 (so that the shell's hook draws
// them and a redirection takes them), each line also into the report while one is written, and
// the texts that are no part of the report (its own line, the questions).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "scanners/miravelt_dos/report_file.h"
#include "text/short_string.h"

namespace miravelt_dos {

class ScanOutput {
 public:
  explicit ScanOutput(ReportFile* report) : report_(report) {}

  // The parts of a line, and the line end; into the report too.
  void Line(std::initializer_list<text::TextView> parts);
  // The same, on the screen alone.
  void Say(std::initializer_list<text::TextView> parts, bool lineEnd = true);

 private:
  ReportFile* report_;
};

// An ASCIIZ name of the program's as a text.
text::TextView TextOf(const char* asciiz);

}  // namespace miravelt_dos
