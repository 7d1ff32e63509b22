// The stand-in for the scanner MIRAVELT.EXE that tests and kelvorin-sim put on the drive
// (InstallStandInScanner). When DOS runs it, it records the command tail it got, writes
// its bytes through the chosen DOS output function, reads one key (INT 16h 00h) when asked to,
// so that a screen can be taken while it runs, and ends through INT 21h 4Ch with exit code 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace emulated {

class Machine;

namespace testing {

enum class ScannerOutput : uint8_t {
  CharacterOutput,  // 02h, a call per byte
  DirectConsole,    // 06h, a call per byte; a byte FFh asks for input instead, as on DOS
  String,           // 09h: the bytes and a "$", so that DOS stops at a "$" among them
  StandardOutput,   // 40h on handle 1
  StandardError,    // 40h on handle 2
};

class StandInScanner {
 public:
  StandInScanner(std::string bytes, ScannerOutput via, bool waitForKey);

  void Run(Machine& machine, uint16_t pspSegment);
  // The text of the command tail of every run, as its PSP held it.
  const std::vector<std::string>& Tails() const { return tails_; }

 private:
  // Through 09h or 40h, the bytes go from the image area after the PSP, as many at a time as
  // the block holds: all of them at once unless they are larger.
  void WriteFromMemory(Machine& machine, uint16_t pspSegment);

  std::string bytes_;
  ScannerOutput via_ = ScannerOutput::StandardOutput;
  bool waitForKey_ = false;
  std::vector<std::string> tails_;
};

// Puts a stand-in scanner on the drive as ScannerPath, in place of the program there. It lasts
// as long as it stays registered there.
StandInScanner& InstallStandInScanner(Machine& machine, std::string bytes,
                                      ScannerOutput via = ScannerOutput::StandardOutput,
                                      bool waitForKey = false);

}  // namespace testing

}  // namespace emulated
