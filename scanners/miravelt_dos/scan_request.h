// MIRAVELT.EXE's command tail, as the shell builds it ("C: /pKELVORIN.RPT/f/g/z12345") and as a
// user types it: a place (a drive "A:", "*" for the current folder, or a folder "C:\DEMO"),
// then DOS switches in any case, separate or run together, each "/" starting one. The shell
// glues the serial digits to the last switch, so a switch letter followed by digits ("/g12345",
// "/b12345", "/z12345") is that switch and the serial; the report switch keeps digits past a
// three-letter extension ("/pKELVORIN.RPT12345") for the serial too. A malformed or unknown
// switch, and any word after the place, is kept to be named.
#pragma once

#include <cstdint>

#include "text/short_string.h"

namespace miravelt_dos {

enum class PlaceKind : uint8_t { CurrentFolder, Drive, Folder };

struct ScanRequest {
  PlaceKind place = PlaceKind::CurrentFolder;
  uint8_t driveLetter = 0;         // PlaceKind::Drive: upper case
  text::ShortString<127> folder;   // PlaceKind::Folder: as given
  text::ShortString<127> report;   // /p
  text::ShortString<127> serial;   // the digits of /z or glued to a switch
  text::ShortString<127> unknown;  // " /k extra": what is named and ignored
  bool cure = false;               // /f
  bool allFiles = false;           // /g: every file, not only COM, EXE and SYS
  bool slow = false;               // /s
  bool noNextDiskette = false;     // /b
};

ScanRequest ParseScanRequest(text::TextView tail);

}  // namespace miravelt_dos
