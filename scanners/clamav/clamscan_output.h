// What clamscan says of the files it was given, read line by line. With `--stdout --no-summary
// --file-list=LIST` it writes one line per listed file, in the list's order:
//
//   ./a.exe: OK                              ./empty.com: Empty file
//   ./b.exe: Kelvorin.Test.UNOFFICIAL FOUND  ./c.exe: Heuristics.Broken.Executable FOUND
//   ./d.exe: Access denied                   WARNING: ./e.exe: Can't access file
//   ./f.exe: Symbolic link                   (a file that became a link after the walk)
//
// and, on standard error (the same pipe here), its own lines: "LibClamAV Warning: ...",
// "ERROR: ...", and a second word on a file it already named ("./e.exe: No such file or
// directory"). A path may itself hold ": ", so a line is taken apart by the paths that were
// listed: the longest listed path that the line starts with, followed by ": ", is the file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace clamav {

enum class Finding { Clean, Infected, Unreadable, Link };

struct FileVerdict {
  Finding finding = Finding::Clean;
  std::string virus;  // Finding::Infected: the name as clamscan gives it
};

// One line read: the first word on a listed file, a further word on a file already decided
// (clamscan's detail of the same error), or a line of clamscan's own.
struct OutputLine {
  enum class Kind { Verdict, Again, Other };
  Kind kind = Kind::Other;
  size_t file = 0;  // Verdict, Again: the index in the list
  FileVerdict verdict;
};

class ClamscanOutput {
 public:
  // The paths of `listed` must outlive this reader: they are the keys of the index.
  explicit ClamscanOutput(const std::vector<std::string_view>& listed);

  OutputLine Read(std::string_view line);

 private:
  std::unordered_map<std::string_view, size_t> index_;
  std::vector<bool> decided_;
};

// The folder named by clamscan's "No supported database files found in FOLDER", the line it
// writes when it has no signatures to load.
std::optional<std::string> FolderWithoutSignatures(std::string_view line);

}  // namespace clamav
