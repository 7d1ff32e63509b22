// One scan of a place: its tree walked with DOS's find calls (sub-folders, hidden and system files
// too) in the order of the names' bytes in each folder, as the host demonstration scanner walks,
// every program read (every file with /g) and named with its verdict, then the infected files
// again and the summary. A folder's names are listed whole before any is visited, so that the
// walk of a sub-folder leaves nothing half-found behind, and sorted; they live in the heap while
// the folder is walked.
#pragma once

#include <cstdint>

#include "platform/dos_calls.h"
#include "scanners/miravelt_dos/report_file.h"
#include "scanners/miravelt_dos/scan_output.h"
#include "scanners/miravelt_dos/scan_request.h"

namespace miravelt_dos {

// What a search looks for: files of every kind but the volume label, and folders.
constexpr uint16_t EveryEntryAttributes =
    dos::HiddenAttribute | dos::SystemAttribute | dos::FolderAttribute;

class TreeScan {
 public:
  TreeScan(ScanOutput& output, const ReportFile& report, const ScanRequest& request)
      : output_(output), report_(report), request_(request) {}

  // Walks the folder of the true name `place` ("C:\" or "C:\DEMO").
  void Run(const char* place);
  // The infected files again, then "Files checked: N, infected: M".
  void Summary();
  // Ctrl+Break broke the walk off.
  bool Stopped() const { return stopped_; }
  bool FoundInfected() const { return infected_ > 0; }

 private:
  struct Entry {
    char name[13];
    uint8_t attributes;
    uint32_t bytes;
  };
  static constexpr uint16_t PathBytes = dos::TrueNameBytes;
  static constexpr uint16_t InfectedListBytes = 2048;

  void ScanFolder();
  void Visit(const Entry& entry);
  void ScanFile();
  // Appends "\NAME" to the path: false, the path as it was, when it would be too long for DOS.
  bool Append(const char* name);
  void Cut(uint16_t length);
  text::TextView Shown() const;
  void Unreadable();
  void NoteInfected(text::TextView line);

  ScanOutput& output_;
  const ReportFile& report_;
  const ScanRequest& request_;
  char path_[PathBytes] = {};
  uint16_t pathLength_ = 0;
  uint16_t shownFrom_ = 0;  // where the path below the place starts
  uint32_t checked_ = 0;
  uint32_t infected_ = 0;
  bool stopped_ = false;
  // The infected files' lines, each a length byte and its characters, as many as fit.
  uint8_t infectedLines_[InfectedListBytes] = {};
  uint16_t infectedBytes_ = 0;
  uint32_t infectedNotKept_ = 0;
};

}  // namespace miravelt_dos
