// What the emulated DOS keeps between calls: the process that runs, its disk transfer address,
// the return code of the last child, the second half of an extended key read through 06h, the
// open files, the programs on the drive and who is told of each execution asked for.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/emulated/program_registry.h"
#include "platform/pc.h"

namespace emulated {

// Told of one INT 21h 4B00h as the caller gave it: the path, and the text of the command tail.
using ExecutionWatcher = std::function<void(const std::string& path, const std::string& tail)>;

struct DriveFile;

// What a file handle stands for.
struct OpenFile {
  std::shared_ptr<DriveFile> file;
  uint32_t position = 0;
  uint8_t access = 0;  // 3Dh's: 0 read, 1 write, 2 both
  uint16_t owner = 0;  // the PSP that opened it; its end closes the file
};

// Handles 0 to 4 are the standard devices; a program has 20, as its PSP's table holds.
constexpr uint16_t FirstFileHandle = 5;
constexpr uint16_t FileHandleCount = 20;

struct DosState {
  uint16_t currentPsp = 0;
  pc::FarPtr dta;
  uint16_t returnCode = 0;  // AL the exit code, AH how the program ended (0: through 4Ch)
  // The scan code of an extended key that 06h input gave as 00h, for its next call.
  std::optional<uint8_t> pendingScanCode;
  std::array<std::optional<OpenFile>, FileHandleCount> files;
  uint16_t uniqueNames = 0;  // the names 5Ah has made, so that each is new
  ProgramRegistry programs;
  ExecutionWatcher executionWatcher;

  void CloseFilesOf(uint16_t psp) {
    for (std::optional<OpenFile>& file : files) {
      if (file && file->owner == psp) file.reset();
    }
  }
};

}  // namespace emulated
