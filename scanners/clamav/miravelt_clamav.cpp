// miravelt-clamav: MIRAVELT's command line over ClamAV's clamscan, so that the shell can check a
// place with a real engine. It writes MIRAVELT's lines, "path<TAB>Ok" or the virus that clamscan
// names, then a summary, with DOS line ends; unless /b it then offers the next diskette, so that
// the results stay on the screen.
//
//   miravelt-clamav [C: | * | FOLDER] [/pREPORT] [/f] [/g] [/s] [/x] [/q] [/e /m /l /b /zDIGITS]
//   miravelt-clamav --list-quarantine
//   miravelt-clamav --restore NAME
//
// A drive is the folder named by KELVORIN_DRIVE_<letter>; a drive that none names is an error
// (scan_place.h). /g checks
// every file, else only programs; /s turns on clamscan's heuristic and broken-executable alerts;
// /f and /x move infected files to the quarantine, /q asks first. clamscan is KELVORIN_CLAMSCAN or
// the one on PATH, its database folder KELVORIN_CLAMAV_DB or its own default. --list-quarantine
// and --restore undo what /f and /x did.
// Exit code 0 when all is clean, 1 when something was infected, 2 when the scan could not be made
// or a file was left unchecked.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "scanners/clamav/clamav_scan.h"
#include "scanners/clamav/clamscan_process.h"
#include "scanners/clamav/quarantine.h"
#include "scanners/clamav/quarantine_restore.h"
#include "scanners/common/report_file.h"
#include "scanners/common/scan_command.h"
#include "scanners/common/scan_console.h"
#include "scanners/common/scanner_main.h"

namespace {

namespace fs = std::filesystem;
using scanner::Shown;

constexpr std::string_view Usage =
    "usage: miravelt-clamav [C: | * | FOLDER] [/pREPORT] [/f] [/g] [/s] [/x] [/q] [/e] [/m] [/l]\n"
    "                       [/b] [/zDIGITS]\n"
    "       miravelt-clamav -h | --help | --version\n"
    "       miravelt-clamav --list-quarantine   the quarantine's files and where they came from\n"
    "       miravelt-clamav --restore NAME      puts the quarantine's file NAME back\n"
    "Checks the place with ClamAV's clamscan: a line per file with its verdict, the infected\n"
    "files again, then a summary.\n"
    "  C:        the folder named by KELVORIN_DRIVE_C; * or nothing: the current folder\n"
    "  /g        every file; without it only programs (.COM .EXE .SYS, or an execute bit)\n"
    "  /s        clamscan's heuristic and broken-executable alerts\n"
    "  /f /x     move infected files to the quarantine (KELVORIN_QUARANTINE, else\n"
    "            $XDG_DATA_HOME/kelvorin/quarantine or ~/.local/share/kelvorin/quarantine)\n"
    "  /q        ask before each move\n"
    "  /pREPORT  write the same lines to the file REPORT\n"
    "  /b        end at once; without it the scanner offers the next diskette at its end\n"
    "  /e /m /l /zDIGITS  accepted; the serial digits may follow any switch letter (/g12345)\n"
    "clamscan: KELVORIN_CLAMSCAN, else the one on PATH; its signatures: the folder\n"
    "KELVORIN_CLAMAV_DB, else clamscan's own (freshclam fetches them).\n"
    "Exit status: 0 clean, 1 infected, 2 the scan could not be made or not every file was\n"
    "checked.\n";
constexpr std::string_view Version = "miravelt-clamav 3.5 beta\n";

constexpr int ErrorExit = 2;

constexpr std::string_view BannerStart = "Miravelt with the ClamAV engine: ";
static_assert(BannerStart.starts_with(scanner::ReportFirstWords), "a report must be known as one");

clamav::ClamavSettings Settings() {
  clamav::ClamavSettings settings;
  if (const char* database = std::getenv("KELVORIN_CLAMAV_DB"); database != nullptr && *database)
    settings.database = database;
  settings.quarantine = clamav::QuarantineFolder();
  return settings;
}

std::string Banner(const scanner::ScanCommand& command) {
  clamav::ClamavSettings settings = Settings();
  std::string banner(BannerStart);
  if (!command.cure && !command.eraseBroken) return banner + "files are only read";
  if (!settings.quarantine)
    return banner + "infected files stay: no quarantine folder (set KELVORIN_QUARANTINE)";
  return banner + "infected files are moved to the quarantine " + Shown(*settings.quarantine);
}

int CheckFolder(scanner::ScanConsole& console, const scanner::ScanCommand& command,
                const fs::path& folder) {
  clamav::ClamavSettings settings = Settings();
  std::optional<std::string> clamscan = clamav::FindClamscan();
  if (!clamscan) {
    const char* named = std::getenv("KELVORIN_CLAMSCAN");
    if (named != nullptr && *named != 0) {
      console.Line("clamscan not found at " + Shown(named) +
                   " (KELVORIN_CLAMSCAN): install ClamAV (apt install clamav) or set "
                   "KELVORIN_CLAMSCAN to its path");
    } else {
      console.Line(
          "clamscan not found: install ClamAV (apt install clamav) or set KELVORIN_CLAMSCAN");
    }
    return ErrorExit;
  }
  settings.clamscan = *clamscan;
  return clamav::ScanFolder(console, command, settings, folder);
}

// --list-quarantine and --restore NAME; nullopt for a scan's command line.
std::optional<int> UndoQuarantine(int argc, char** argv) {
  std::string_view first = argc > 1 ? argv[1] : "";
  bool list = first == "--list-quarantine" && argc == 2;
  bool restore = first == "--restore" && argc == 3;
  if (!list && !restore) return std::nullopt;
  auto line = [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
  };
  std::optional<fs::path> folder = clamav::QuarantineFolder();
  if (!folder) {
    line("No quarantine folder: set KELVORIN_QUARANTINE");
    return ErrorExit;
  }
  return list ? clamav::ListQuarantine(*folder, line)
              : clamav::RestoreFromQuarantine(*folder, argv[2], line);
}

}  // namespace

int main(int argc, char** argv) {
  if (std::optional<int> undone = UndoQuarantine(argc, argv)) return *undone;
  return scanner::RunScanner(argc, argv, {Usage, Version, Banner, CheckFolder});
}
