// One DOSBox run of the DOSBox tests: a fresh folder mounted as C:, the DOS programs and files put
// there, the commands of the autoexec, and what the programs wrote read back afterwards.
// DOSBox's own exit status says nothing, so everything is judged by the files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/dosbox/dos_machine.h"

namespace dosbox_test {

class DosboxSession : public DosMachine {
 public:
  DosboxSession();
  ~DosboxSession() override;
  DosboxSession(const DosboxSession&) = delete;
  DosboxSession& operator=(const DosboxSession&) = delete;

  void AddProgram(const std::string& name, const std::string& as = "") override;
  void AddFile(const std::string& name, const std::vector<uint8_t>& bytes) override;
  bool SetAttributes(const std::string&, const std::string&) override { return false; }
  // A line of DOSBox's [dos] section for the run: "xms=false", "ems=false".
  void AddDosSetting(const std::string& setting) { dosSettings_.push_back(setting); }
  // Runs the commands in DOSBox, headless.
  bool Run(const std::vector<std::string>& commands, int timeoutSeconds = 60) override;
  const std::string& Error() const override { return error_; }

  bool HasFile(const std::string& name) const override;
  std::vector<uint8_t> ReadFile(const std::string& name) const override;
  std::vector<std::string> List(const std::string& folder) const override;

 private:
  std::filesystem::path folder_;
  std::vector<std::string> dosSettings_;
  std::string error_;
};

}  // namespace dosbox_test
