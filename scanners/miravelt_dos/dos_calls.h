// The DOS services that the scanner uses, through INT 21h. Names are ASCIIZ in the program's
// memory; a failure answers DOS's error code (AX after the carry).
//
//   3Dh open (AL 0: read), 3Fh read, 40h write, 3Eh close, 41h delete, 56h rename (DS:DX to
//   ES:DI), 5Ah create a file of a new name in the folder DS:DX (DOS appends the name),
//   4300h attributes, 4400h the device information of a handle (DX bit 7: a device),
//   1Ah the DTA, 4Eh/4Fh find first and next (CX the attributes looked for), 60h the true name
//   (ES:DI 128 bytes), 19h the current drive, 47h its current folder (DS:SI 64 bytes).
#pragma once

#include <cstdint>

namespace miravelt_dos::dos {

constexpr uint16_t FileNotFound = 2;
constexpr uint16_t NoMoreFiles = 18;

constexpr uint8_t ReadOnlyAttribute = 0x01;
constexpr uint8_t HiddenAttribute = 0x02;
constexpr uint8_t SystemAttribute = 0x04;
constexpr uint8_t FolderAttribute = 0x10;
// What a search is to find: files of every kind but the volume label, and folders.
constexpr uint16_t EveryEntryAttributes = HiddenAttribute | SystemAttribute | FolderAttribute;

constexpr uint8_t TrueNameBytes = 128;
constexpr uint8_t CurrentFolderBytes = 64;

constexpr uint16_t StandardOutput = 1;

struct Answer {
  bool ok = false;
  uint16_t value = 0;  // the handle, the byte count or the attributes; DOS's error code when !ok
};

Answer Open(const char* name);
Answer Read(uint16_t handle, void* to, uint16_t bytes);
Answer Write(uint16_t handle, const void* from, uint16_t bytes);
void Close(uint16_t handle);
bool Delete(const char* name);
bool Rename(const char* from, const char* to);
// `folder` ends with a backslash and has room for 13 more bytes, where DOS puts the name.
Answer CreateUnique(char* folder);
Answer Attributes(const char* name);
bool IsDevice(uint16_t handle);

// The find calls: DOS fills the 43-byte area given to SetDta. What they leave there.
struct [[gnu::packed]] FoundEntry {
  uint8_t reserved[21];
  uint8_t attributes;
  uint16_t time;
  uint16_t date;
  uint32_t bytes;
  char name[13];
};
static_assert(sizeof(FoundEntry) == 43);
void SetDta(FoundEntry* dta);
Answer FindFirst(const char* pattern, uint16_t attributes);
Answer FindNext();

bool TrueName(const char* name, char (&canonical)[TrueNameBytes]);
uint8_t CurrentDrive();  // 0 is A:
bool CurrentFolder(uint8_t drive, char (&folder)[CurrentFolderBytes]);

}  // namespace miravelt_dos::dos
