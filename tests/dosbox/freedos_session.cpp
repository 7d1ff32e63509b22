/*
 * Prepares a private copy of the FreeDOS diskette image in a temporary folder, changes it with
 * mtools, boots it through a script and reads the results back from the same image. The mtools and
 * boot steps are shell commands whose exit status decides success. Failures while filling the
 * diskette are kept in error_, and Run refuses to start once it is set, so a caller can add
 * everything first and check only Run. Results must be read while the session exists, because its
 * destructor removes the folder.
 */
#include "tests/dosbox/freedos_session.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace dosbox_test {

namespace {

namespace fs = std::filesystem;

// Splits at either slash and keeps empty parts: SUB\A.TXT gives SUB and A.TXT, a plain name gives
// itself alone.
std::vector<std::string> Parts(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

}  // namespace

FreedosSession::FreedosSession() {
  // mkdtemp replaces the XXXXXX in place, so the pattern is a writable string and holds the real
  // path afterwards.
  std::string pattern = (fs::temp_directory_path() / "kelvorin-freedos-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return;
  folder_ = pattern;
  image_ = folder_ / "freedos.img";
  std::error_code error;
  fs::copy_file(KELVORIN_FREEDOS_IMAGE, image_, error);
  if (error) error_ = "cannot copy " KELVORIN_FREEDOS_IMAGE ": " + error.message();
  AddProgram("QEXIT.EXE");
}

FreedosSession::~FreedosSession() {
  std::error_code ignored;
  // folder_ is empty when no temporary folder was made. The error_code overload keeps a failed
  // removal from throwing out of the destructor.
  if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

std::string FreedosSession::WhyNotRunnable() {
  if (std::system("qemu-system-i386 -version >/dev/null 2>&1") != 0)
    return "qemu-system-i386 cannot run here (Debian package qemu-system-x86, which make test "
           "installs): the FreeDOS tests are not run";
  return "";
}

std::string FreedosSession::OnDisk(const std::string& name) const {
  // mtools calls the image given with -i the drive "::" and separates folders with a forward
  // slash, so SUB\A.TXT becomes ::SUB/A.TXT.
  std::string path = "::";
  for (char c : name)
    path += c == '\\' ? '/' : c;
  return ShellQuoted(path);
}

// An mtools command on the diskette: `tool` -i IMAGE `arguments`. Names stay 8.3 (no long-name
// entries that DOS would not read).
bool FreedosSession::Mtools(const std::string& tool, const std::string& arguments) const {
  // `arguments` enters the shell line as it is: callers quote their names themselves and may add a
  // redirection, as HasFile and List do.
  std::string line = "MTOOLS_NO_VFAT=1 " + tool + " -i " + ShellQuoted(image_.string()) + " " +
                     arguments + " 2>/dev/null";
  return std::system(line.c_str()) == 0;
}

void FreedosSession::AddProgram(const std::string& name, const std::string& as) {
  if (!Mtools("mcopy -o", ShellQuoted(std::string(KELVORIN_DOS_PROGRAMS "/") + name) + " " +
                              OnDisk(as.empty() ? name : as)))
    error_ = "cannot put " + name + " on the diskette";
}

void FreedosSession::AddFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::vector<std::string> parts = Parts(name);
  std::string folder;
  // Makes the parent folders, outermost first: for A\B\C.TXT, A and then A\B. The results are not
  // checked, since a folder that is really absent makes the copy below fail.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    folder += (folder.empty() ? "" : "\\") + parts[i];
    Mtools("mmd -D o", OnDisk(folder));  // there already after the first file in it
  }
  fs::path local = folder_ / "file";
  // The temporary stream closes at the end of this statement, so the bytes are on the host's disk
  // before mcopy reads them.
  std::ofstream(local, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!Mtools("mcopy -o", ShellQuoted(local.string()) + " " + OnDisk(name)))
    error_ = "cannot put " + name + " on the diskette";
}

bool FreedosSession::SetAttributes(const std::string& name, const std::string& attributes) {
  if (!Mtools("mattrib", attributes + " " + OnDisk(name)))
    error_ = "cannot set the attributes of " + name;
  return true;
}

bool FreedosSession::Run(const std::vector<std::string>& commands, int timeoutSeconds) {
  if (!error_.empty()) return false;
  std::string command = ShellQuoted(KELVORIN_SOURCE_DIR "/tools/dosbox/run-in-freedos") + " " +
                        ShellQuoted(image_.string()) + " " + std::to_string(timeoutSeconds);
  // Each DOS command is quoted as one argument, so its spaces survive the shell.
  for (const std::string& line : commands)
    command += " " + ShellQuoted(line);
  command += " 2>&1";
  if (std::system(command.c_str()) == 0) return true;
  std::ostringstream why;
  // The log lies beside the image and goes away with the session, so its text is copied into the
  // error.
  std::ifstream log(image_.string() + ".log");
  why << "FreeDOS run failed: " << command << "\n" << log.rdbuf();
  error_ = why.str();
  return false;
}

bool FreedosSession::HasFile(const std::string& name) const {
  return Mtools("mdir -b", OnDisk(name) + " >/dev/null");
}

// A missing file and an empty one both give an empty result; HasFile tells them apart.
std::vector<uint8_t> FreedosSession::ReadFile(const std::string& name) const {
  fs::path local = folder_ / "read";
  std::error_code ignored;
  fs::remove(local, ignored);
  if (!Mtools("mcopy -n", OnDisk(name) + " " + ShellQuoted(local.string()))) return {};
  std::ifstream in(local, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FreedosSession::List(const std::string& folder) const {
  fs::path local = folder_ / "list";
  std::vector<std::string> names;
  if (!Mtools("mdir -b", OnDisk(folder == "." ? "" : folder) + " >" + ShellQuoted(local.string())))
    return names;
  std::ifstream in(local);
  for (std::string entry; std::getline(in, entry);) {
    if (!entry.empty() && entry.back() == '/') entry.pop_back();  // a folder
    // Takes what follows the last slash. Without a slash, npos + 1 wraps to 0 and the whole entry
    // is kept. A folder's closing slash has to go first, or its name would come out empty.
    std::string name = entry.substr(entry.find_last_of('/') + 1);
    if (!name.empty()) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace dosbox_test
