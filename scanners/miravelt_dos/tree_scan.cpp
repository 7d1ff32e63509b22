#include "scanners/miravelt_dos/tree_scan.h"

#include "runtime/delay.h"
#include "runtime/heap.h"
#include "runtime/key_read.h"
#include "scanners/miravelt_dos/file_verdict.h"
#include "text/cp866_literal.h"
#include "text/decimal.h"

namespace miravelt_dos {

namespace {

using text::operator""_cp866;

// The column between a name and its verdict, as the host scanner writes it.
constexpr uint8_t TabByte[] = {'\t'};
constexpr text::TextView Tab{TabByte, 1};
constexpr auto Ok = "Ok"_cp866;
constexpr auto Infected = "infected: "_cp866;
constexpr auto NotCured = ", not cured (demonstration scanner: nothing is changed)"_cp866;
constexpr auto CannotBeRead = "cannot be read"_cp866;
constexpr auto InfectedHeading = "Infected files:"_cp866;
constexpr auto AndMore = "... and "_cp866;
constexpr auto More = " more"_cp866;
constexpr auto FilesChecked = "Files checked: "_cp866;
constexpr auto InfectedCount = ", infected: "_cp866;
constexpr auto StoppedByBreak = "Stopped by Ctrl+Break: the rest was not checked"_cp866;

// Without /g only the programs are read, as the real scanner does.
constexpr const char* ProgramExtensions[] = {"COM", "EXE", "SYS"};
constexpr uint16_t SlowLineDelayMs = 20;
constexpr uint16_t ReadChunkBytes = 2048;

uint8_t chunk[ReadChunkBytes];

bool IsDot(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Byte order, as the host sorts names.
bool Before(const char* a, const char* b) {
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return uint8_t(*a) < uint8_t(*b);
}

bool IsProgram(const char* name) {
  const char* dot = nullptr;
  for (const char* c = name; *c != 0; ++c)
    if (*c == '.') dot = c;
  if (dot == nullptr) return false;
  for (const char* extension : ProgramExtensions) {
    uint8_t i = 0;
    while (i < 3 && dot[1 + i] == extension[i])
      ++i;
    if (i == 3 && dot[4] == 0) return true;
  }
  return false;
}

void CopyName(const char* from, char (&to)[13]) {
  uint8_t i = 0;
  for (; i < 12 && from[i] != 0; ++i)
    to[i] = from[i];
  to[i] = 0;
}

}  // namespace

void TreeScan::Run(const char* place) {
  pathLength_ = 0;
  for (; place[pathLength_] != 0 && pathLength_ + 1 < PathBytes; ++pathLength_)
    path_[pathLength_] = place[pathLength_];
  path_[pathLength_] = 0;
  // "C:\" ends with its backslash already; "C:\DEMO" gets one before each name.
  shownFrom_ = uint16_t(pathLength_ + (path_[pathLength_ - 1] == '\\' ? 0 : 1));
  ScanFolder();
}

bool TreeScan::Append(const char* name) {
  bool separator = path_[pathLength_ - 1] != '\\';
  uint16_t length = uint16_t(pathLength_ + (separator ? 1 : 0));
  for (const char* c = name; *c != 0; ++c)
    ++length;
  if (length + 1 > PathBytes) return false;
  if (separator) path_[pathLength_++] = '\\';
  for (const char* c = name; *c != 0; ++c)
    path_[pathLength_++] = *c;
  path_[pathLength_] = 0;
  return true;
}

text::TextView TreeScan::Shown() const {
  if (pathLength_ <= shownFrom_) return TextOf(path_);
  return {reinterpret_cast<const uint8_t*>(path_ + shownFrom_), uint8_t(pathLength_ - shownFrom_)};
}

void TreeScan::Unreadable() {
  output_.Line({Shown(), Tab, CannotBeRead});
}

void TreeScan::Cut(uint16_t length) {
  pathLength_ = length;
  path_[pathLength_] = 0;
}

// The names are counted by one search, then taken by a second into a block of the heap of that
// size: a folder costs only its own entries.
void TreeScan::ScanFolder() {
  uint16_t folderLength = pathLength_;
  dos::FoundEntry found;
  dos::SetDta(pc::FarAddressOf(&found));
  if (!Append("*.*")) return Unreadable();
  dos::Answer more = dos::FindFirst(pc::FarAddressOf(path_), EveryEntryAttributes);
  // Nothing there answers "no more files" (or "file not found" in a root); any other answer is
  // a read that failed, a diskette taken out among them.
  bool readable = more.ok || more.value == dos::NoMoreFiles || more.value == dos::FileNotFound;
  uint16_t count = 0;
  for (; more.ok; more = dos::FindNext())
    count = uint16_t(count + (IsDot(found.name) ? 0 : 1));
  uint32_t blockBytes = uint32_t(count) * sizeof(Entry);
  bool fits = blockBytes <= 0xFFF0 &&
              runtime::LargestFreeBlock() >= runtime::BlockBytes(uint16_t(blockBytes));
  if (!readable || !fits) {
    Cut(folderLength);
    return Unreadable();
  }
  if (count == 0) return Cut(folderLength);
  Entry* entries = static_cast<Entry*>(runtime::Allocate(uint16_t(blockBytes)));
  uint16_t listed = 0;
  for (more = dos::FindFirst(pc::FarAddressOf(path_), EveryEntryAttributes);
       more.ok && listed < count; more = dos::FindNext()) {
    if (IsDot(found.name)) continue;
    Entry placed = {{}, found.attributes, found.bytes};
    CopyName(found.name, placed.name);
    // Sorted as they come: a folder holds few enough names for the insertion.
    uint16_t at = listed++;
    for (; at > 0 && Before(placed.name, entries[at - 1].name); --at)
      entries[at] = entries[at - 1];
    entries[at] = placed;
  }
  Cut(folderLength);
  for (uint16_t i = 0; i < listed && !stopped_; ++i)
    Visit(entries[i]);
  runtime::Release(entries, uint16_t(blockBytes));
}

void TreeScan::Visit(const Entry& entry) {
  uint16_t folderLength = pathLength_;
  if (!Append(entry.name)) {
    // Too deep for DOS to reach: named by the path that it would have.
    output_.Line({Shown(), TextOf("\\"), TextOf(entry.name), Tab, CannotBeRead});
    return;
  }
  if (entry.attributes & dos::FolderAttribute) {
    ScanFolder();
  } else if ((request_.allFiles || IsProgram(entry.name)) && !report_.Holds(path_)) {
    ScanFile();
  }
  Cut(folderLength);
}

void TreeScan::ScanFile() {
  if (runtime::BreakPending()) {
    stopped_ = true;
    return;
  }
  if (request_.slow) runtime::Delay(SlowLineDelayMs);
  dos::Answer opened = dos::OpenFile(pc::FarAddressOf(path_), 0);
  if (!opened.ok) return Unreadable();
  FileVerdict verdict;
  dos::Answer got;
  while (!verdict.MarkerFound()) {
    got = dos::ReadFile(opened.value, pc::FarAddressOf(chunk), ReadChunkBytes);
    if (!got.ok || got.value == 0) break;
    verdict.Feed(chunk, got.value);
  }
  dos::CloseFile(opened.value);
  if (!got.ok) return Unreadable();
  ++checked_;
  text::TextView virus = verdict.VirusName();
  if (virus.IsEmpty()) return output_.Line({Shown(), Tab, Ok});
  ++infected_;
  text::String line;
  line.Append(Shown());
  line.Append(Tab);
  line.Append(Infected);
  line.Append(virus);
  if (request_.cure) line.Append(NotCured);
  output_.Line({line});
  NoteInfected(line);
}

void TreeScan::NoteInfected(text::TextView line) {
  if (infectedBytes_ + 1 + line.length > InfectedListBytes) {
    ++infectedNotKept_;
    return;
  }
  infectedLines_[infectedBytes_++] = line.length;
  for (uint8_t i = 0; i < line.length; ++i)
    infectedLines_[infectedBytes_++] = line[i];
}

void TreeScan::Summary() {
  if (stopped_) output_.Line({StoppedByBreak});
  if (infected_ > 0) {
    output_.Line({InfectedHeading});
    for (uint16_t at = 0; at < infectedBytes_; at = uint16_t(at + 1 + infectedLines_[at]))
      output_.Line({text::TextView{infectedLines_ + at + 1, infectedLines_[at]}});
    if (infectedNotKept_ > 0) output_.Line({AndMore, text::Decimal(infectedNotKept_), More});
  }
  output_.Line({FilesChecked, text::Decimal(checked_), InfectedCount, text::Decimal(infected_)});
}

}  // namespace miravelt_dos
