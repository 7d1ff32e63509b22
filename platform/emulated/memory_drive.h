// Drive C: of the emulated PC, in memory: folders, files with their attributes, the room left
// and the faults that tests switch on (profile.h DriveFaults). Paths are qualified as DOS
// qualifies them (dos_path.h), "C:\TEMP\KV.SWP"; the root C:\ is always there. INT 21h works on
// it through dos_file.cpp; a test looks at it and fills it here:
//
//   pc.drive().AddFolder("C:\\TEMP");
//   pc.drive().Files();                         // {"C:\\TEMP\\A1B2C3D4"}
//   pc.drive().FileBytes("C:\\TEMP\\A1B2C3D4");  // what was written
//
// The programs that INT 21h 4B00h runs (program_registry.h) are not among its files.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/emulated/dos.h"
#include "platform/emulated/profile.h"

namespace emulated {

struct DriveFile {
  std::string bytes;
  uint8_t attributes = 0;
};

class MemoryDrive {
 public:
  explicit MemoryDrive(const DriveFaults& faults) : faults_(faults) {}

  // Switched on and off as the test goes; freeBytes falls as files grow.
  DriveFaults& faults() { return faults_; }

  // For tests, any path DOS would take: the folder with the folders above it; a file in a folder
  // that is there.
  void AddFolder(std::string_view path);
  void AddFile(std::string_view path, std::string bytes, uint8_t attributes = 0);
  // Every file's qualified path, in order.
  std::vector<std::string> Files() const;
  std::optional<std::string> FileBytes(std::string_view path) const;

  // What a qualified path names, for DOS's functions.
  enum class Entry { Missing, File, Folder, NoFolder };  // NoFolder: a folder on its way is not
  Entry Look(const std::string& qualified) const;
  // The file there, or nullptr.
  std::shared_ptr<DriveFile> File(const std::string& qualified) const;
  // An empty file; one that is there is emptied, its bytes going back to the room left, and
  // stays the file that its open handles write to. The path's folder must be there.
  std::shared_ptr<DriveFile> Create(const std::string& qualified, uint8_t attributes);
  // A handle open on the file keeps it, emptied, apart from the drive.
  void Delete(const std::string& qualified);
  // `file` made `size` bytes long, as far as the room left allows; it answers the size reached.
  uint32_t Resize(DriveFile& file, uint32_t size);

 private:
  DriveFaults faults_;
  std::set<std::string> folders_;  // qualified, the root not among them
  // Shared with the handles open on them.
  std::map<std::string, std::shared_ptr<DriveFile>> files_;
};

}  // namespace emulated
