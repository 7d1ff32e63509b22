#include "scanners/miravelt_dos/report_file.h"

#include "text/cp866_literal.h"

namespace miravelt_dos {

namespace {

using text::operator""_cp866;

// The first words of every report: the banner's, or a "Checking FOLDER" line and then the
// banner's. What tells a previous report from a file of the user's that a mistyped /p names.
constexpr auto ReportFirstWords = "Miravelt "_cp866;
constexpr auto CheckingWords = "Checking "_cp866;
// Enough of a file for the longest "Checking FOLDER" line and the banner's first words.
constexpr uint16_t ReportStartBytes =
    CheckingWords.Length() + dos::TrueNameBytes + 2 + ReportFirstWords.Length();
// Why a report is not written, after "Cannot write the report NAME: ".
constexpr auto NotAName = "its name is not a file's name"_cp866;
constexpr auto NameTooLong = "its name is too long"_cp866;
constexpr auto FolderNotWritable = "its folder cannot be written"_cp866;
constexpr auto NoFolder = "its folder is not there"_cp866;
constexpr auto IsFolder = "it is a folder"_cp866;
constexpr auto IsProtected = "it is a read-only, hidden or system file"_cp866;
constexpr auto CannotOpen = "it cannot be opened"_cp866;
constexpr auto IsADevice = "it is a device, not a file"_cp866;
constexpr auto HoldsSomethingElse =
    "it holds something else than a report (a report starts with \"Checking \" or \"Miravelt \")"_cp866;
constexpr auto DiskFull = "the disk is full"_cp866;
constexpr auto CannotReplace = "it cannot be replaced"_cp866;
constexpr uint8_t NameBytes = 13;  // what DOS appends to the folder: 8.3 and its zero

bool StartsWith(const uint8_t* bytes, uint16_t count, text::TextView words) {
  return count >= words.length && text::TextView{bytes, words.length} == words;
}

// Empty, the banner's first words, or a "Checking FOLDER" line followed by them.
bool IsReportStart(const uint8_t* start, uint16_t count) {
  if (count == 0 || StartsWith(start, count, ReportFirstWords)) return true;
  if (!StartsWith(start, count, CheckingWords)) return false;
  for (uint16_t i = 0; i + 1 < count; ++i) {
    if (start[i] == '\r' && start[i + 1] == '\n')
      return StartsWith(start + i + 2, uint16_t(count - i - 2), ReportFirstWords);
  }
  return false;
}

bool SameName(const char* a, const char* b) {
  for (; *a != 0 || *b != 0; ++a, ++b)
    if (*a != *b) return false;
  return true;
}

}  // namespace

void ReportFile::Begin(text::TextView name) {
  char asciiz[text::String::Capacity + 1];
  for (uint8_t i = 0; i < name.length; ++i)
    asciiz[i] = char(name[i]);
  asciiz[name.length] = 0;
  if (!dos::TrueName(pc::FarAddressOf(asciiz), pc::FarAddressOf(target_))) {
    refusal_ = NotAName;
    return;
  }
  refusal_ = Refusal();
  if (!refusal_.IsEmpty()) return;
  // The new file lies in the report's folder, so that it becomes the report by a rename.
  uint8_t folderEnd = 0;
  for (uint8_t i = 0; target_[i] != 0; ++i)
    if (target_[i] == '\\') folderEnd = uint8_t(i + 1);
  if (folderEnd + NameBytes > dos::TrueNameBytes) {
    refusal_ = NameTooLong;
    return;
  }
  for (uint8_t i = 0; i < folderEnd; ++i)
    written_[i] = target_[i];
  written_[folderEnd] = 0;
  dos::Answer created = dos::CreateUniqueFile(pc::FarAddressOf(written_));
  if (!created.ok) {
    written_[0] = 0;
    refusal_ = FolderNotWritable;
    return;
  }
  handle_ = created.value;
}

void ReportFile::Write(const void* bytes, uint16_t count) {
  if (handle_ == 0 || count == 0) return;
  dos::Answer wrote = dos::WriteFile(handle_, pc::FarAddressOf(bytes), count);
  writeFailed_ = writeFailed_ || !wrote.ok || wrote.value != count;
}

// Opened first: a device answers the open, and its name may have no attributes at all.
text::TextView ReportFile::Refusal() const {
  dos::Answer opened = dos::OpenFile(pc::FarAddressOf(target_), 0);
  if (!opened.ok) {
    dos::Answer attributes = dos::GetAttributes(pc::FarAddressOf(target_));
    if (attributes.ok && (attributes.value & dos::FolderAttribute)) return IsFolder;
    if (!attributes.ok && attributes.value == dos::FileNotFound) return {};
    return attributes.ok ? text::TextView(CannotOpen) : text::TextView(NoFolder);
  }
  if (dos::IsDevice(opened.value)) {
    dos::CloseFile(opened.value);
    return IsADevice;
  }
  uint8_t start[ReportStartBytes];
  dos::Answer got = dos::ReadFile(opened.value, pc::FarAddressOf(start), sizeof start);
  dos::CloseFile(opened.value);
  dos::Answer attributes = dos::GetAttributes(pc::FarAddressOf(target_));
  if (!attributes.ok ||
      (attributes.value & (dos::ReadOnlyAttribute | dos::HiddenAttribute | dos::SystemAttribute)))
    return IsProtected;
  bool previous = got.ok && IsReportStart(start, got.value);
  return previous ? text::TextView{} : text::TextView(HoldsSomethingElse);
}

text::TextView ReportFile::Finish() {
  if (handle_ == 0) return refusal_;
  dos::CloseFile(handle_);
  handle_ = 0;
  text::TextView why = writeFailed_ ? text::TextView(DiskFull) : Refusal();
  if (why.IsEmpty()) {
    dos::DeleteFile(pc::FarAddressOf(target_));
    if (!dos::RenameFile(pc::FarAddressOf(written_), pc::FarAddressOf(target_)))
      why = CannotReplace;
  }
  if (!why.IsEmpty()) dos::DeleteFile(pc::FarAddressOf(written_));
  written_[0] = 0;
  return why;
}

void ReportFile::Abandon() {
  if (handle_ == 0) return;
  dos::CloseFile(handle_);
  handle_ = 0;
  dos::DeleteFile(pc::FarAddressOf(written_));
  written_[0] = 0;
}

bool ReportFile::Holds(const char* path) const {
  return (target_[0] != 0 && SameName(path, target_)) ||
         (written_[0] != 0 && SameName(path, written_));
}

}  // namespace miravelt_dos
