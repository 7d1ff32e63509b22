/*
 * Keeps the DOS drive as a temporary folder on the host that lives as long as the session.
 * Programs and files are put into it first, Run passes it with the commands to a host script, and
 * the readers then look in the same folder for what the programs wrote.
 */
#include "tests/dosbox/dosbox_session.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace dosbox_test {

DosboxSession::DosboxSession() {
  // mkdtemp writes the unique name over the X's in place, so the pattern has to be a writable
  // string.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "kelvorin-dosbox-XXXXXX").string();
  folder_ = mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

DosboxSession::~DosboxSession() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

void DosboxSession::AddProgram(const std::string& name, const std::string& as) {
  std::filesystem::copy_file(std::filesystem::path(KELVORIN_DOS_PROGRAMS) / name,
                             folder_ / (as.empty() ? name : as),
                             std::filesystem::copy_options::overwrite_existing);
}

void DosboxSession::AddFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  std::filesystem::create_directories((folder_ / path).parent_path());
  std::ofstream(folder_ / path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool DosboxSession::Run(const std::vector<std::string>& commands, int timeoutSeconds) {
  std::string command = ShellQuoted(KELVORIN_SOURCE_DIR "/tools/dosbox/run-in-dosbox");
  for (const std::string& setting : dosSettings_)
    command += " --dos " + ShellQuoted(setting);
  command += " " + ShellQuoted(folder_.string()) + " " + std::to_string(timeoutSeconds);
  // Each command is quoted as one word, so a redirection such as "> OUT1.TXT" reaches the script
  // instead of being acted on by the host's shell.
  for (const std::string& line : commands)
    command += " " + ShellQuoted(line);
  command += " 2>&1";
  if (std::system(command.c_str()) == 0) return true;
  std::ostringstream why;
  why << "DOSBox run failed: " << command << "\n" << ReadText("dosbox.log");
  error_ = why.str();
  return false;
}

bool DosboxSession::HasFile(const std::string& name) const {
  return std::filesystem::exists(folder_ / name);
}

std::vector<uint8_t> DosboxSession::ReadFile(const std::string& name) const {
  // A missing file leaves the stream unreadable and gives no bytes, so it looks the same as an
  // empty one.
  std::ifstream in(folder_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> DosboxSession::List(const std::string& folder) const {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / folder, ignored))
    names.push_back(entry.path().filename().string());
  // The directory iterator promises no order, so sorting is what makes the result comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace dosbox_test
