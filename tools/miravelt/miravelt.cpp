// miravelt: the demonstration scanner that a new user of the terminal program gets, so that the
// shell has something to run. It only reads: it lists every regular file under the folder it is
// given, "path<TAB>Ok", or a verdict for files that hold the test marker, then a summary, with
// DOS line ends since its output is drawn as a DOS console.
//
//   miravelt [C: | * | FOLDER] [/pREPORT] [/f] [/s] [/g /x /q /e /m /l /b /zDIGITS]
//
// A drive ("C:", any letter) or "*" is the current directory. Switches are DOS style, any case,
// separate or run together ("/pKELVORIN.RPT/f/z12345"): /p writes the same lines to REPORT in the
// current directory, /f says "cured" of an infected file (and still changes nothing), /s lists
// slowly; the others are the real scanner's and are accepted. Unknown ones are named on one line.
// Symbolic links are never followed, other special files skipped, at most FileLimit files read.
// Exit code 0 when all is clean, 1 when something was infected, 2 when the folder is not there.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view TestMarker = "KELVORIN-TEST-VIRUS";
constexpr std::string_view TestVirusName = "Test.Kelvorin";
constexpr size_t FileLimit = 10000;
constexpr auto SlowLineDelay = std::chrono::milliseconds(20);
constexpr size_t ReadChunkBytes = 65536;
constexpr std::string_view AcceptedSwitches = "gxqemlb";
constexpr std::string_view LineEnd = "\r\n";
constexpr int CleanExit = 0;
constexpr int InfectedExit = 1;
constexpr int NoFolderExit = 2;

struct Options {
  fs::path root = ".";
  std::string folderText;  // as given, when it named a folder
  std::string reportName;
  bool cure = false;
  bool slow = false;
  std::vector<std::string> unknown;
};

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(uint8_t(c)); });
}

// One switch without its "/": true when it is known and well formed.
bool ApplySwitch(std::string_view text, Options& options) {
  if (text.empty()) return false;
  char letter = char(std::tolower(uint8_t(text[0])));
  std::string_view rest = text.substr(1);
  switch (letter) {
    case 'p':
      options.reportName = rest;
      return !rest.empty();
    case 'z':
      return AllDigits(rest);
    case 'f':
      options.cure = options.cure || rest.empty();
      return rest.empty();
    case 's':
      options.slow = options.slow || rest.empty();
      return rest.empty();
    default:
      return rest.empty() && AcceptedSwitches.find(letter) != std::string_view::npos;
  }
}

// "/a/b..." : each "/" starts a switch.
void ApplySwitches(std::string_view word, Options& options) {
  size_t at = 0;
  while (at < word.size()) {
    size_t end = std::min(word.find('/', at + 1), word.size());
    std::string_view text = word.substr(at + 1, end - at - 1);
    if (!ApplySwitch(text, options)) options.unknown.push_back("/" + std::string(text));
    at = end;
  }
}

bool IsDriveOrAll(std::string_view word) {
  return word == "*" || (word.size() == 2 && std::isalpha(uint8_t(word[0])) && word[1] == ':');
}

Options ParseArguments(int argc, char** argv) {
  Options options;
  bool placeGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    if (word.starts_with('/')) {
      ApplySwitches(word, options);
    } else if (placeGiven) {
      options.unknown.emplace_back(word);
    } else {
      placeGiven = true;
      if (!IsDriveOrAll(word)) {
        options.root = word;
        options.folderText = word;
      }
    }
  }
  return options;
}

// A name as one line shows it: control characters would start lines of their own.
std::string Shown(const fs::path& path) {
  std::string text = path.lexically_normal().string();
  std::replace_if(
      text.begin(), text.end(), [](char c) { return uint8_t(c) < 0x20 || c == 0x7F; }, '?');
  return text;
}

enum class Verdict { Clean, Infected, Unreadable };

// Reads the file through, looking for the marker across the chunks' edges too.
Verdict Check(const fs::path& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Verdict::Unreadable;
  struct stat status = {};
  Verdict verdict =
      fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? Verdict::Clean : Verdict::Unreadable;
  std::string window;
  std::array<char, ReadChunkBytes> buffer;
  while (verdict == Verdict::Clean) {
    ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got <= 0) {
      if (got < 0) verdict = Verdict::Unreadable;
      break;
    }
    window.append(buffer.data(), size_t(got));
    if (window.find(TestMarker) != std::string::npos) verdict = Verdict::Infected;
    window.erase(0, window.size() - std::min(window.size(), TestMarker.size() - 1));
  }
  close(fd);
  return verdict;
}

class Scan {
 public:
  explicit Scan(const Options& options) : options_(options) {}

  void Line(std::string_view text) {
    std::string line = std::string(text) + std::string(LineEnd);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
    report_ += line;
  }

  void Directory(const fs::path& directory) {
    std::error_code error;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
      entries.push_back(it->path());
    if (error) Line(Shown(directory) + "\tcannot be read");
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
      if (stopped_) return;
      fs::file_status status = fs::symlink_status(entry, error);
      if (fs::is_directory(status)) Directory(entry);
      if (fs::is_regular_file(status)) File(entry);
    }
  }

  void Summary() {
    if (stopped_) Line("Stopped after " + std::to_string(FileLimit) + " files");
    Line("Files checked: " + std::to_string(checked_) + ", infected: " + std::to_string(infected_));
  }

  const std::string& report() const { return report_; }
  bool infected() const { return infected_ > 0; }

 private:
  void File(const fs::path& path) {
    if (files_ == FileLimit) {
      stopped_ = true;
      return;
    }
    ++files_;
    if (options_.slow) std::this_thread::sleep_for(SlowLineDelay);
    Verdict verdict = Check(path);
    checked_ += verdict != Verdict::Unreadable;
    infected_ += verdict == Verdict::Infected;
    std::string shown = Shown(path) + "\t";
    if (verdict == Verdict::Clean) Line(shown + "Ok");
    if (verdict == Verdict::Unreadable) Line(shown + "cannot be read");
    if (verdict == Verdict::Infected)
      Line(shown + (options_.cure ? "cured: " : "infected: ") + std::string(TestVirusName));
  }

  const Options& options_;
  std::string report_;
  size_t files_ = 0;
  size_t checked_ = 0;
  size_t infected_ = 0;
  bool stopped_ = false;
};

// The report goes to a new or truncated file of that name, never through a link.
bool WriteReport(const std::string& name, const std::string& text) {
  int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
  return close(fd) == 0 && written;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words)
    text += " " + word;
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  Options options = ParseArguments(argc, argv);
  Scan scan(options);
  scan.Line("Miravelt demonstration scanner: files are only read, never changed");
  if (!options.unknown.empty()) scan.Line("Unknown switches ignored:" + Joined(options.unknown));
  std::error_code error;
  if (!fs::is_directory(options.root, error)) {
    scan.Line("Folder not found: " + Shown(options.folderText));
    return NoFolderExit;
  }
  scan.Directory(options.root);
  scan.Summary();
  if (!options.reportName.empty() && !WriteReport(options.reportName, scan.report()))
    scan.Line("Cannot write the report " + Shown(options.reportName));
  return scan.infected() ? InfectedExit : CleanExit;
}
