/*
 * Holds folders as a set and files as a map, both keyed by qualified path. The methods for tests
 * pass their paths through QualifiedOrFail, which aborts on a bad one, while the others expect a
 * qualified path already. Creating, deleting and filling a file all go through Resize, which keeps
 * faults_.freeBytes in step with the bytes stored.
 */
#include "platform/emulated/memory_drive.h"

#include <cstdio>
#include <cstdlib>

#include "platform/emulated/dos_path.h"

namespace emulated {

namespace {

std::string QualifiedOrFail(std::string_view path) {
  std::optional<std::string> qualified = QualifiedPath(path);
  if (!qualified || (*qualified)[0] != CurrentDrive) {
    std::fprintf(stderr, "emulated PC: '%.*s' is no path on drive C:\n", int(path.size()),
                 path.data());
    std::abort();
  }
  return *qualified;
}

// Relies on FolderOf giving the root back for the root, which also ends the climb in AddFolder.
bool IsRoot(const std::string& qualified) {
  return qualified == FolderOf(qualified);
}

}  // namespace

void MemoryDrive::AddFolder(std::string_view path) {
  // Climbs from the folder to the root: C:\A\B records C:\A\B and then C:\A.
  for (std::string folder = QualifiedOrFail(path); !IsRoot(folder); folder = FolderOf(folder)) {
    folders_.insert(folder);
  }
}

void MemoryDrive::AddFile(std::string_view path, std::string bytes, uint8_t attributes) {
  std::string qualified = QualifiedOrFail(path);
  if (Look(qualified) == Entry::NoFolder || Look(qualified) == Entry::Folder) {
    std::fprintf(stderr, "emulated PC: no file can be put at %s\n", qualified.c_str());
    std::abort();
  }
  std::shared_ptr<DriveFile> file = Create(qualified, attributes);
  // Resize claims the room first; the assignment below then swaps in contents of the same length,
  // so the count of free bytes still holds.
  if (Resize(*file, uint32_t(bytes.size())) != bytes.size()) {
    std::fprintf(stderr, "emulated PC: %s does not fit into the room left on the drive\n",
                 qualified.c_str());
    std::abort();
  }
  file->bytes = std::move(bytes);
}

std::vector<std::string> MemoryDrive::Files() const {
  std::vector<std::string> paths;
  for (const auto& [path, file] : files_)
    paths.push_back(path);
  return paths;
}

std::optional<std::string> MemoryDrive::FileBytes(std::string_view path) const {
  std::shared_ptr<DriveFile> file = File(QualifiedOrFail(path));
  if (!file) return std::nullopt;
  return file->bytes;
}

MemoryDrive::Entry MemoryDrive::Look(const std::string& qualified) const {
  if (qualified[0] != CurrentDrive) return Entry::NoFolder;
  // The root is tested before the set is searched, because folders_ does not contain it.
  if (IsRoot(qualified)) return Entry::Folder;
  std::string folder = FolderOf(qualified);
  if (!IsRoot(folder) && !folders_.count(folder)) return Entry::NoFolder;
  if (folders_.count(qualified)) return Entry::Folder;
  return files_.count(qualified) ? Entry::File : Entry::Missing;
}

std::shared_ptr<DriveFile> MemoryDrive::File(const std::string& qualified) const {
  auto found = files_.find(qualified);
  return found == files_.end() ? nullptr : found->second;
}

std::shared_ptr<DriveFile> MemoryDrive::Create(const std::string& qualified, uint8_t attributes) {
  // The lookup adds an empty pointer for a new path. An existing object is reused, so handles that
  // share it go on seeing the same file.
  std::shared_ptr<DriveFile>& file = files_[qualified];
  if (!file) file = std::make_shared<DriveFile>();
  Resize(*file, 0);
  file->attributes = attributes;
  return file;
}

void MemoryDrive::Delete(const std::string& qualified) {
  auto found = files_.find(qualified);
  if (found == files_.end()) return;
  // Emptying comes before erasing, since the file's bytes must return to the free room while its
  // size is still known.
  Resize(*found->second, 0);
  files_.erase(found);
}

uint32_t MemoryDrive::Resize(DriveFile& file, uint32_t size) {
  uint32_t now = uint32_t(file.bytes.size());
  // With 5 bytes free, a file of 10 asked to reach 20 stops at 15 and leaves 0 free; cutting it to
  // 4 later gives 11 back.
  if (size > now && size - now > faults_.freeBytes) size = now + faults_.freeBytes;
  faults_.freeBytes = faults_.freeBytes + now - size;
  file.bytes.resize(size, '\0');
  return size;
}

}  // namespace emulated
