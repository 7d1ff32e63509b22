// miravelt: the demonstration scanner that a new user of the terminal program gets, so that the
// shell has something to run. It only reads: it lists every regular file under the place it is
// given, "path<TAB>Ok", or a verdict for a file that holds the test marker or is the EICAR
// anti-virus test file, the infected files again, then a summary, with DOS line ends since its
// output is drawn as a DOS console. Unless /b, it then offers the next diskette, so that its
// results stay on the screen.
//
//   miravelt [C: | * | FOLDER] [/pREPORT] [/f] [/s] [/g /x /q /e /m /l /b /zDIGITS]
//
// A drive is the folder named by KELVORIN_DRIVE_<letter> ("*" the current folder); an unmapped
// one is an error, as in the adapters of real engines. /p writes the same lines to REPORT, /s
// lists slowly; /f finds what /f would cure but changes nothing, and says so; the others are the
// real scanner's and are accepted. Unknown switches are named on one line. Links are never
// followed and at most FileLimit files are read.
// Exit code 0 when all is clean, 1 when something was infected, 2 when the place is not there or
// files were left unread (unreadable, of a pseudo file system, or past the file limit).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "scanners/common/report_file.h"
#include "scanners/common/scan_command.h"
#include "scanners/common/scan_console.h"
#include "scanners/common/scan_place.h"
#include "scanners/common/scanner_main.h"
#include "scanners/common/tree_walk.h"

namespace {

namespace fs = std::filesystem;
using scanner::Shown;

constexpr std::string_view BannerText =
    "Miravelt demonstration scanner: files are only read, never changed";
static_assert(BannerText.starts_with(scanner::ReportFirstWords), "a report must be known as one");
constexpr std::string_view Usage =
    "usage: miravelt [C: | * | FOLDER] [/pREPORT] [/f] [/g] [/s] [/x] [/q] [/e] [/m] [/l] [/b]\n"
    "                [/zDIGITS]\n"
    "       miravelt -h | --help | --version\n"
    "Lists every file under the place with its verdict, the infected files again, then a\n"
    "summary; only reads files.\n"
    "  C:        the folder named by KELVORIN_DRIVE_C; * or nothing: the current folder\n"
    "  /pREPORT  write the same lines to the file REPORT\n"
    "  /f        say what would be cured (the demonstration scanner changes nothing)\n"
    "  /s        list slowly\n"
    "  /b        end at once; without it the scanner offers the next diskette at its end\n"
    "  /g /x /q /e /m /l /zDIGITS  the real scanner's switches, accepted; the serial digits\n"
    "            may follow any switch letter (/g12345)\n"
    "It finds its own test marker KELVORIN-TEST-VIRUS and the EICAR anti-virus test file.\n"
    "Exit status: 0 clean, 1 infected, 2 no such folder, an unmapped drive, or not every file\n"
    "was read (one that cannot be read, a file of the kernel's pseudo file systems; it stops\n"
    "at 10000).\n";
constexpr std::string_view Version = "miravelt 3.5 beta\n";

constexpr std::string_view TestMarker = "KELVORIN-TEST-VIRUS";
constexpr std::string_view TestVirusName = "Test.Kelvorin";
// The EICAR anti-virus test file: these 68 bytes at its start, then at most white space (space,
// tab, CR, LF, Ctrl+Z) up to 128 bytes in all. Kept in two halves, so that this source and the
// program are not themselves taken for the test file.
constexpr std::string_view EicarFirstHalf = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$";
constexpr std::string_view EicarSecondHalf = "EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";
constexpr size_t EicarLongestFile = 128;
constexpr std::string_view EicarPadding = " \t\r\n\x1A";
constexpr std::string_view EicarName = "EICAR-Test-File";

constexpr size_t FileLimit = 10000;
constexpr auto SlowLineDelay = std::chrono::milliseconds(20);
constexpr size_t ReadChunkBytes = 65536;
constexpr int CleanExit = 0;
constexpr int InfectedExit = 1;
constexpr int IncompleteExit = 2;

bool IsEicar(std::string_view start) {
  std::string eicar = std::string(EicarFirstHalf) + std::string(EicarSecondHalf);
  if (start.size() > EicarLongestFile || !start.starts_with(eicar)) return false;
  return start.find_first_not_of(EicarPadding, eicar.size()) == std::string_view::npos;
}

struct Verdict {
  bool readable = false;
  std::string_view virus;  // empty when clean
};

// Reads the file through, looking for the marker across the chunks' edges too. It is opened in
// its folder, however deep that is, and only if it is still no link and no FIFO; no more is read
// than its size when it was opened, so that a file that grows as it is read still ends.
Verdict Check(const scanner::WalkEntry& entry) {
  int fd = openat(entry.folder, entry.name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat status = {};
  Verdict verdict;
  verdict.readable = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  std::string start, window;
  std::array<char, ReadChunkBytes> buffer;
  for (off_t left = status.st_size; verdict.readable && verdict.virus.empty() && left > 0;) {
    ssize_t got = read(fd, buffer.data(), size_t(std::min<off_t>(left, off_t(buffer.size()))));
    if (got <= 0) {
      verdict.readable = got == 0;
      break;
    }
    left -= got;
    if (start.size() <= EicarLongestFile) start.append(buffer.data(), size_t(got));
    window.append(buffer.data(), size_t(got));
    if (window.find(TestMarker) != std::string::npos) verdict.virus = TestVirusName;
    window.erase(0, window.size() - std::min(window.size(), TestMarker.size() - 1));
  }
  close(fd);
  if (verdict.readable && verdict.virus.empty() && IsEicar(start)) verdict.virus = EicarName;
  return verdict;
}

class Scan : public scanner::TreeVisitor {
 public:
  Scan(scanner::ScanConsole& console, const scanner::ScanCommand& command)
      : console_(console), command_(command) {}

  void RegularFile(const scanner::WalkEntry& entry) override {
    if (files_ == FileLimit) {
      stopped_ = true;
      return;
    }
    ++files_;
    if (command_.slow) std::this_thread::sleep_for(SlowLineDelay);
    Verdict verdict = Check(entry);
    std::string shown = Shown(entry.path) + "\t";
    if (!verdict.readable) return Unreadable(entry.path);
    ++checked_;
    if (verdict.virus.empty()) return console_.Line(shown + "Ok");
    ++infected_;
    std::string line = shown + "infected: " + std::string(verdict.virus);
    if (command_.cure) line += ", not cured (demonstration scanner: nothing is changed)";
    console_.Infected(line);
  }
  void Link(const scanner::WalkEntry& entry) override {
    console_.Line(Shown(entry.path) + "\tlink, not followed");
  }
  void SpecialFile(const scanner::WalkEntry& entry) override {
    console_.Line(Shown(entry.path) + "\tnot a file, skipped");
  }
  void PseudoFile(const scanner::WalkEntry& entry) override {
    ++notChecked_;
    console_.Line(Shown(entry.path) + "\t" + scanner::PseudoFileNote(entry.pseudoFileSystem));
  }
  void Unreadable(const std::string& path) override {
    ++notChecked_;
    console_.Line(Shown(path) + "\tcannot be read");
  }
  bool Stopped() const override { return stopped_; }

  void Summary() {
    if (stopped_) {
      console_.Line("Stopped: the demonstration scanner checks at most " +
                    std::to_string(FileLimit) + " files, the rest were not read");
    }
    console_.Summary(checked_, infected_, notChecked_);
  }

  int ExitCode() const {
    if (stopped_ || notChecked_ > 0) return IncompleteExit;
    return infected_ > 0 ? InfectedExit : CleanExit;
  }

 private:
  scanner::ScanConsole& console_;
  const scanner::ScanCommand& command_;
  size_t files_ = 0;
  size_t checked_ = 0;
  size_t infected_ = 0;
  size_t notChecked_ = 0;  // named but not read: the scan is not complete
  bool stopped_ = false;
};

std::string Banner(const scanner::ScanCommand&) {
  return std::string(BannerText);
}

// One scan of the folder and its summary; the exit code it gives.
int ScanFolder(scanner::ScanConsole& console, const scanner::ScanCommand& command,
               const fs::path& folder) {
  Scan scan(console, command);
  scanner::WalkPlace(folder, command, scan);
  scan.Summary();
  return scan.ExitCode();
}

}  // namespace

int main(int argc, char** argv) {
  return scanner::RunScanner(argc, argv, {Usage, Version, Banner, ScanFolder});
}
