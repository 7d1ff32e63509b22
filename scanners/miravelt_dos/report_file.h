// The /p report on DOS. Its name comes from a command line, so whatever it names already is kept
// from harm: the lines go to a new file beside it (a name that DOS makes up, function 5Ah) as the
// scan writes them, and only at the end does that file take the report's name, and only when
// the name is free or holds a previous report (empty, or starting with "Miravelt ", the first
// word of the banner, or with a "Checking FOLDER" line and the banner). A device, a folder, a
// read-only, hidden or system file, or a file that holds something else stays as it is.
#pragma once

#include <cstdint>

#include "platform/dos_calls.h"
#include "text/short_string.h"

namespace miravelt_dos {

class ReportFile {
 public:
  // Looks at `name` and, when it may become the report, opens the new file for the lines.
  void Begin(text::TextView name);
  void Write(const void* bytes, uint16_t count);
  // The new file made the report: empty when done, else why not ("it is a folder"); the new
  // file is gone either way.
  text::TextView Finish();
  // The scan was broken off: the new file goes, the old report stays.
  void Abandon();

  // The report's true name, to be named and to be left out of the scan.
  const char* Path() const { return target_; }
  // Whether the file of this true name is the report or the new file.
  bool Holds(const char* path) const;

 private:
  text::TextView Refusal() const;

  char target_[dos::TrueNameBytes] = {};
  char written_[dos::TrueNameBytes] = {};
  uint16_t handle_ = 0;
  bool writeFailed_ = false;
  text::TextView refusal_;
};

}  // namespace miravelt_dos
