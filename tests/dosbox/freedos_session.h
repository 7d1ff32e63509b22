// One FreeDOS run of the DOS tests: a copy of the FreeDOS boot diskette (FreeDOS's kernel,
// FreeCOM as A:\COMMAND.COM, no XMS or EMS) with the DOS programs and files put on it by mtools,
// booted in QEMU with the commands as its AUTOEXEC.BAT (tools/dosbox/run-in-freedos), and what
// they wrote read back from it afterwards. The drive is A:, the current one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/dosbox/dos_machine.h"

namespace dosbox_test {

class FreedosSession : public DosMachine {
 public:
  FreedosSession();
  ~FreedosSession() override;
  FreedosSession(const FreedosSession&) = delete;
  FreedosSession& operator=(const FreedosSession&) = delete;

  // Why FreeDOS cannot run here (QEMU missing or unable to start), or empty: what a test skips
  // with, in words.
  static std::string WhyNotRunnable();

  void AddProgram(const std::string& name, const std::string& as = "") override;
  void AddFile(const std::string& name, const std::vector<uint8_t>& bytes) override;
  bool SetAttributes(const std::string& name, const std::string& attributes) override;
  bool Run(const std::vector<std::string>& commands, int timeoutSeconds = 60) override;
  const std::string& Error() const override { return error_; }

  bool HasFile(const std::string& name) const override;
  std::vector<uint8_t> ReadFile(const std::string& name) const override;
  std::vector<std::string> List(const std::string& folder) const override;

 private:
  bool Mtools(const std::string& tool, const std::string& arguments) const;
  std::string OnDisk(const std::string& name) const;

  std::filesystem::path folder_;
  std::filesystem::path image_;
  std::string error_;
};

}  // namespace dosbox_test
