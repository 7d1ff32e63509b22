// INT 21h, DOS's functions on the files of drive C: (memory_drive.h) by their names:
//   19h    the current drive -> AL 2, C:
//   3Ch    create DS:DX with the attributes in CX, emptying a file that is there -> AX the
//          handle, open for reading and writing
//   3Dh    open DS:DX; AL bits 0-2 the access: 0 read, 1 write, 2 both -> AX the handle
//   41h    delete DS:DX
//   43h00h the attributes of DS:DX -> CX (10h a folder, the root among them)
//   5Ah    create a new file in the folder DS:DX (its path, ending in "\", with 13 bytes of room
//          after it) with the attributes in CX: its name, 8 hexadecimal digits, is written after
//          the folder's -> AX the handle
//   5Bh    as 3Ch, but failing when the file is there
// Failing, the carry with AX = 2 file not found, 3 path not found (a folder on the way is not
// there, another drive, a path DOS cannot resolve), 4 too many open files, 5 access denied (a
// folder named as a file, a read-only file written or deleted, the volume label or folder bit in
// CX, a read-only drive), 0Ch an access code that is none, 50h the file is there (5Bh).
// A file made gets the archive bit, as DOS marks it. The sharing bits of 3Dh are not looked at:
// one program runs at a time. 43h01h, set the attributes, is not emulated.
#include <cstdio>
#include <optional>
#include <string>

#include "platform/emulated/dos.h"
#include "platform/emulated/dos_path.h"
#include "platform/emulated/guest_text.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/memory_drive.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

constexpr uint8_t DriveC = 2;  // 0 is A:
constexpr uint16_t PathLimit = 128;
constexpr uint8_t GetAttributes = 0x00;
constexpr uint8_t ReadAccess = 0, ReadWriteAccess = 2;
constexpr uint8_t AccessBits = 0x07;
constexpr uint8_t NotForFiles = pc::AttributeVolumeLabel | pc::AttributeFolder;
constexpr uint8_t UniqueNameDigits = 8;

using Entry = MemoryDrive::Entry;

// The qualified path at DS:DX, or nullopt when DOS cannot resolve it.
std::optional<std::string> PathAt(Machine& machine, const pc::Regs& regs) {
  return QualifiedPath(AsciizAt(machine.memory(), pc::MakeFar(regs.ds, regs.dx), PathLimit));
}

// A handle that is free, the lowest as DOS gives them.
std::optional<uint16_t> FreeHandle(const DosState& dos) {
  for (uint16_t handle = FirstFileHandle; handle < FileHandleCount; ++handle) {
    if (!dos.files[handle]) return handle;
  }
  return std::nullopt;
}

// The file named at DS:DX, or why none is: 3 for a path that leads nowhere, 2 for a name that
// is not there, 5 for a folder.
struct NamedFile {
  DosError error = DosError::None;
  std::string path;
  std::shared_ptr<DriveFile> file;
};

NamedFile FileAt(Machine& machine, const pc::Regs& regs) {
  std::optional<std::string> path = PathAt(machine, regs);
  if (!path) return {DosError::PathNotFound, {}, {}};
  switch (machine.drive().Look(*path)) {
    case Entry::NoFolder:
      return {DosError::PathNotFound, {}, {}};
    case Entry::Missing:
      return {DosError::FileNotFound, {}, {}};
    case Entry::Folder:
      return {DosError::AccessDenied, {}, {}};
    case Entry::File:
      break;
  }
  return {DosError::None, *path, machine.drive().File(*path)};
}

void Open(Machine& machine, pc::Regs& regs, uint16_t handle, std::shared_ptr<DriveFile> file,
          uint8_t access) {
  machine.dos().files[handle] = OpenFile{std::move(file), 0, access, machine.dos().currentPsp};
  regs.ax = handle;
}

bool ReadOnly(const DriveFile& file) {
  return (file.attributes & pc::AttributeReadOnly) != 0;
}

DosError CreateAt(Machine& machine, pc::Regs& regs, const std::string& path, bool mustBeNew) {
  MemoryDrive& drive = machine.drive();
  std::optional<uint16_t> handle = FreeHandle(machine.dos());
  if (!handle) return DosError::TooManyOpenFiles;
  switch (drive.Look(path)) {
    case Entry::NoFolder:
      return DosError::PathNotFound;
    case Entry::Folder:
      return DosError::AccessDenied;
    case Entry::File:
      if (mustBeNew) return DosError::FileExists;
      if (ReadOnly(*drive.File(path))) return DosError::AccessDenied;
      break;
    case Entry::Missing:
      break;
  }
  if ((regs.cx & NotForFiles) != 0 || drive.faults().readOnly) return DosError::AccessDenied;
  uint8_t attributes = uint8_t(regs.cx | pc::AttributeArchive);
  Open(machine, regs, *handle, drive.Create(path, attributes), ReadWriteAccess);
  return DosError::None;
}

DosError Create(Machine& machine, pc::Regs& regs, bool mustBeNew) {
  std::optional<std::string> path = PathAt(machine, regs);
  if (!path) return DosError::PathNotFound;
  return CreateAt(machine, regs, *path, mustBeNew);
}

// A name of 8 hexadecimal digits from the time and a count, as DOS makes them, that no file
// of `folder` has.
std::string UniqueName(Machine& machine, const std::string& folder) {
  MemoryDrive& drive = machine.drive();
  for (;;) {
    uint32_t seed = machine.memory().DoubleWord(pc::Linear(pc::BiosDataArea + pc::BiosTickCount));
    char name[UniqueNameDigits + 1];
    std::snprintf(name, sizeof name, "%08X", unsigned(seed + machine.dos().uniqueNames++));
    if (drive.Look(PathIn(folder, name)) == Entry::Missing) return name;
  }
}

}  // namespace

void DosGetCurrentDrive(Machine&, pc::Regs& regs) {
  regs.SetAL(DriveC);
}

void DosCreate(Machine& machine, pc::Regs& regs) {
  SetDosResult(regs, Create(machine, regs, false));
}

void DosCreateNew(Machine& machine, pc::Regs& regs) {
  SetDosResult(regs, Create(machine, regs, true));
}

void DosCreateUnique(Machine& machine, pc::Regs& regs) {
  pc::FarPtr at = pc::MakeFar(regs.ds, regs.dx);
  std::string given = AsciizAt(machine.memory(), at, PathLimit);
  std::optional<std::string> folder = QualifiedPath(given);
  if (!folder || machine.drive().Look(*folder) != Entry::Folder) {
    return SetDosResult(regs, DosError::PathNotFound);
  }
  std::string name = UniqueName(machine, *folder);
  DosError error = CreateAt(machine, regs, PathIn(*folder, name), true);
  if (error == DosError::None) {
    // After the folder as the caller wrote it; one not ending in "\" gets it first.
    bool separated = given.empty() || given.back() == '\\' || given.back() == ':';
    StoreAsciiz(machine.memory(), at + uint16_t(given.size()), (separated ? "" : "\\") + name);
  }
  SetDosResult(regs, error);
}

void DosOpen(Machine& machine, pc::Regs& regs) {
  uint8_t access = regs.AL() & AccessBits;
  if (access > ReadWriteAccess) return SetDosResult(regs, DosError::InvalidAccess);
  std::optional<uint16_t> handle = FreeHandle(machine.dos());
  if (!handle) return SetDosResult(regs, DosError::TooManyOpenFiles);
  NamedFile named = FileAt(machine, regs);
  if (named.error != DosError::None) return SetDosResult(regs, named.error);
  if (access != ReadAccess && (ReadOnly(*named.file) || machine.drive().faults().readOnly)) {
    return SetDosResult(regs, DosError::AccessDenied);
  }
  Open(machine, regs, *handle, std::move(named.file), access);
  SetDosResult(regs, DosError::None);
}

void DosDelete(Machine& machine, pc::Regs& regs) {
  NamedFile named = FileAt(machine, regs);
  if (named.error != DosError::None) return SetDosResult(regs, named.error);
  if (ReadOnly(*named.file) || machine.drive().faults().readOnly) {
    return SetDosResult(regs, DosError::AccessDenied);
  }
  machine.drive().Delete(named.path);
  SetDosResult(regs, DosError::None);
}

void DosAttributes(Machine& machine, pc::Regs& regs) {
  if (regs.AL() != GetAttributes) DosNotEmulated(regs);
  std::optional<std::string> path = PathAt(machine, regs);
  if (!path) return SetDosResult(regs, DosError::PathNotFound);
  switch (machine.drive().Look(*path)) {
    case Entry::NoFolder:
      return SetDosResult(regs, DosError::PathNotFound);
    case Entry::Missing:
      return SetDosResult(regs, DosError::FileNotFound);
    case Entry::Folder:
      regs.cx = pc::AttributeFolder;
      break;
    case Entry::File:
      regs.cx = machine.drive().File(*path)->attributes;
      break;
  }
  SetDosResult(regs, DosError::None);
}

}  // namespace emulated
