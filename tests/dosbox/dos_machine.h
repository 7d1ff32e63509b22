// A DOS machine that the DOS test programs run on: DOSBox (dosbox_session.h) or FreeDOS's kernel
// in QEMU (freedos_session.h). A test puts programs and files on its drive, runs commands there
// as an AUTOEXEC does, and reads back what they wrote; the machines' own exit statuses say
// nothing, so everything is judged by the files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dosbox_test {

class DosMachine {
 public:
  virtual ~DosMachine() = default;

  // A program of the MS-DOS build (NAME.EXE) onto the drive, under its own name or `as`.
  virtual void AddProgram(const std::string& name, const std::string& as = "") = 0;
  // A name with backslashes lands in the folders it names, made as needed.
  virtual void AddFile(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
  // Sets a file's DOS attributes, as mattrib takes them ("+h +s"): false where the drive keeps
  // none (DOSBox's mounted folder).
  virtual bool SetAttributes(const std::string& name, const std::string& attributes) = 0;
  // Runs the commands; false, with the reason in Error(), when it could not run or did not end
  // in time.
  virtual bool Run(const std::vector<std::string>& commands, int timeoutSeconds = 60) = 0;
  virtual const std::string& Error() const = 0;

  virtual bool HasFile(const std::string& name) const = 0;
  virtual std::vector<uint8_t> ReadFile(const std::string& name) const = 0;
  std::string ReadText(const std::string& name) const {
    std::vector<uint8_t> bytes = ReadFile(name);
    return std::string(bytes.begin(), bytes.end());
  }
  // The names in a folder of the drive, in order; none when it is not there.
  virtual std::vector<std::string> List(const std::string& folder) const = 0;
};

enum class Machine { Dosbox, Freedos };

std::unique_ptr<DosMachine> MakeMachine(Machine machine);
const char* MachineName(Machine machine);

// `s` as one word for the host's shell, in single quotes.
std::string ShellQuoted(const std::string& s);

}  // namespace dosbox_test
