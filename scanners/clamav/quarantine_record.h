// The quarantine's record: one line per file moved there, appended to a file of the quarantine's
// own, so that a move can be undone. Its fields are tab-separated: the name in the quarantine,
// the absolute path it came from, when (UTC, ISO 8601), its mode before the move (octal, the
// execute bits that the quarantine took away included) and the verdict. A backslash, a tab and
// every other control byte in a field are written as \\, \t and \xHH, so that no name can break
// a line or add a field. The latest line of a name is the one that holds.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace clamav {

// The record's own name in the quarantine, never given to a moved file.
inline constexpr std::string_view RecordsName = ".kelvorin-records";

struct QuarantineRecord {
  std::string name;    // in the quarantine
  std::string origin;  // absolute
  time_t when = 0;
  mode_t mode = 0;
  std::string verdict;
};

std::string RecordLine(const QuarantineRecord& record);
// A mode as the record writes it: "0755".
std::string ModeText(mode_t mode);
// False for a line that is no record (a torn last line, a file of someone else's).
bool ParseRecordLine(std::string_view line, QuarantineRecord& record);

// Appends the record in one write, synced; false, with errno, when it cannot be.
bool AppendRecord(int quarantine, const QuarantineRecord& record);
// Every record, oldest first; none when there is no record yet.
std::vector<QuarantineRecord> ReadRecords(int quarantine);

}  // namespace clamav
