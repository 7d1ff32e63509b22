/*
 * Turns the record of a quarantined file into one line of text and back, and keeps those lines in
 * a log inside the quarantine folder. AppendRecord writes what RecordLine builds; ReadRecords
 * hands each finished line to ParseRecordLine, which splits at tabs before it unescapes. The two
 * directions must stay inverses in field order, escapes and time format, or lines already in the
 * log stop being readable. The folder's descriptor belongs to the caller and stays open.
 */
#include "scanners/clamav/quarantine_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "scanners/common/descriptor.h"

namespace clamav {

namespace {

constexpr char Separator = '\t';
constexpr size_t Fields = 5;
constexpr size_t ChunkBytes = 65536;
// Shared by strftime and strptime. The Z is plain text to both, so UTC comes from pairing gmtime_r
// with timegm.
constexpr const char* TimeFormat = "%Y-%m-%dT%H:%M:%SZ";

// The bytes are taken as unsigned, so those from 0x80 up (UTF-8 names) pass unchanged instead of
// comparing as negative.
std::string Escaped(std::string_view field) {
  std::string text;
  for (unsigned char byte : field) {
    if (byte == '\\') {
      text += "\\\\";
    } else if (byte == '\t') {
      text += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      text += hex;
    } else {
      text += char(byte);
    }
  }
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Strict: an unknown escape or a lone backslash at the end gives false, with `text` filled only up
// to there.
bool Unescaped(std::string_view field, std::string& text) {
  text.clear();
  for (size_t at = 0; at < field.size(); ++at) {
    if (field[at] != '\\') {
      text += field[at];
    } else if (field.substr(at + 1, 1) == "\\") {
      text += '\\';
      ++at;
    } else if (field.substr(at + 1, 1) == "t") {
      text += '\t';
      ++at;
    } else if (field.substr(at + 1, 1) == "x" && at + 3 < field.size() &&
               HexDigit(field[at + 2]) >= 0 && HexDigit(field[at + 3]) >= 0) {
      // For \x0A this is 0 * 16 + 10, a newline; `at` moves by 3 here and by 1 in the loop, past
      // all four characters.
      text += char(HexDigit(field[at + 2]) * 16 + HexDigit(field[at + 3]));
      at += 3;
    } else {
      return false;
    }
  }
  return true;
}

std::string TimeText(time_t when) {
  tm utc = {};
  char text[32] = {};
  if (gmtime_r(&when, &utc) == nullptr) return "?";
  std::strftime(text, sizeof text, TimeFormat, &utc);
  return text;
}

bool ParseTime(const std::string& text, time_t& when) {
  tm utc = {};
  const char* end = strptime(text.c_str(), TimeFormat, &utc);
  if (end == nullptr || *end != 0) return false;
  when = timegm(&utc);
  return true;
}

}  // namespace

std::string ModeText(mode_t mode) {
  char text[16];
  // The mask drops the file type but keeps the set-ID and sticky bits: 0100755 becomes "0755",
  // 0104755 becomes "4755".
  std::snprintf(text, sizeof text, "%04o", unsigned(mode & 07777));
  return text;
}

std::string RecordLine(const QuarantineRecord& record) {
  return Escaped(record.name) + Separator + Escaped(record.origin) + Separator +
         TimeText(record.when) + Separator + ModeText(record.mode) + Separator +
         Escaped(record.verdict) + "\n";
}

// On false the record may be half filled, so a caller must drop it.
bool ParseRecordLine(std::string_view line, QuarantineRecord& record) {
  std::string_view fields[Fields];
  for (size_t i = 0; i < Fields; ++i) {
    // The last field takes the whole rest of the line, so a further tab would stay in the verdict.
    size_t end = i + 1 < Fields ? line.find(Separator) : line.size();
    if (end == std::string_view::npos) return false;
    fields[i] = line.substr(0, end);
    // After the last field `end` is the line's size, and end + 1 would reach past it.
    line.remove_prefix(std::min(line.size(), end + 1));
  }
  std::string when;
  if (!Unescaped(fields[0], record.name) || record.name.empty() ||
      !Unescaped(fields[1], record.origin) || !record.origin.starts_with('/') ||
      !Unescaped(fields[2], when) || !ParseTime(when, record.when) ||
      !Unescaped(fields[4], record.verdict) || fields[3].empty() ||
      fields[3].find_first_not_of("01234567") != std::string_view::npos || fields[3].size() > 6)
    return false;
  record.mode = mode_t(std::strtoul(std::string(fields[3]).c_str(), nullptr, 8));
  return true;
}

bool AppendRecord(int quarantine, const QuarantineRecord& record) {
  scanner::Descriptor log(openat(quarantine, RecordsName.data(),
                                 O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (log.fd < 0) return false;
  struct stat status = {};
  if (fstat(log.fd, &status) != 0) return false;
  if (!S_ISREG(status.st_mode)) {
    // fstat succeeded, so errno must be set by hand for the caller's message.
    errno = EINVAL;
    return false;
  }
  // One write, so that two scans at once never interleave their lines.
  std::string line = RecordLine(record);
  ssize_t wrote;
  while ((wrote = write(log.fd, line.data(), line.size())) < 0 && errno == EINTR) {
  }
  if (wrote != ssize_t(line.size())) {
    // A short write sets no errno of its own.
    if (wrote >= 0) errno = ENOSPC;
    return false;
  }
  return fsync(log.fd) == 0;
}

std::vector<QuarantineRecord> ReadRecords(int quarantine) {
  std::vector<QuarantineRecord> records;
  // O_NONBLOCK keeps the open from waiting on a FIFO of that name, which the check for a regular
  // file then turns away.
  scanner::Descriptor log(
      openat(quarantine, RecordsName.data(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat status = {};
  if (log.fd < 0 || fstat(log.fd, &status) != 0 || !S_ISREG(status.st_mode)) return records;
  std::string text, buffer(ChunkBytes, 0);
  for (;;) {
    ssize_t got = read(log.fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer.data(), size_t(got));
  }
  std::string_view rest = text;
  // Text after the last newline is never parsed, and lines that do not parse are skipped. File
  // order is kept, since RecordOf takes the last match as the latest.
  for (size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1)) {
    QuarantineRecord record;
    if (ParseRecordLine(rest.substr(0, end), record)) records.push_back(std::move(record));
  }
  return records;
}

}  // namespace clamav
