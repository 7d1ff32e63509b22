// DOS's structures in the PC's memory, as typed views: each is the byte layout of the guest's
// structure, read and written whole with Memory::Load and Memory::Store, its fields checked
// against the named offsets that the tests and the loader use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pc.h"

namespace emulated {

// A memory control block: the paragraph before the block it describes.
constexpr uint16_t McbType = 0x00;        // 'M', or 'Z' for the last block of the chain
constexpr uint16_t McbOwner = 0x01;       // PSP segment of the owner; 0 free, 8 DOS itself
constexpr uint16_t McbParagraphs = 0x03;  // size of the block, MCB not counted
constexpr uint16_t McbName = 0x08;        // 8 characters, the owner's program name
constexpr uint8_t McbMember = 'M';
constexpr uint8_t McbLast = 'Z';
constexpr uint16_t McbFreeOwner = 0x0000;
constexpr uint16_t McbDosOwner = 0x0008;
constexpr uint16_t McbNameBytes = 8;

// The program segment prefix.
constexpr uint16_t PspIntTwenty = 0x00;  // CDh 20h
constexpr uint16_t PspMemoryTop = 0x02;  // first segment after the memory DOS gave out
constexpr uint16_t PspParent = 0x16;     // the PSP of the program that ran this one
constexpr uint16_t PspEnvironment = 0x2C;
constexpr uint16_t PspFirstFcb = 0x5C;
constexpr uint16_t PspSecondFcb = 0x6C;
constexpr uint16_t PspCommandTail = 0x80;  // length byte, the text, CR; the initial DTA too
constexpr uint16_t PspParagraphs = 0x10;
// What DOS copies of each FCB that the parent names: drive, name, extension, current block and
// record size.
constexpr uint16_t PspFcbCopyBytes = 16;
constexpr uint16_t CommandTailBytes = 128;

// The parameter block of INT 21h 4B00h.
constexpr uint16_t ExecEnvironment = 0x00;  // 0: a copy of the caller's environment
constexpr uint16_t ExecCommandTail = 0x02;
constexpr uint16_t ExecFirstFcb = 0x06;
constexpr uint16_t ExecSecondFcb = 0x0A;

// The part of a file control block that INT 21h 29h fills.
constexpr uint16_t FcbDrive = 0x00;  // 0 the default drive, 1 A:, 2 B:, ...
constexpr uint16_t FcbName = 0x01;   // 8 characters, blank-padded
constexpr uint16_t FcbExtension = 0x09;
constexpr uint16_t FcbNameBytes = 8;
constexpr uint16_t FcbExtensionBytes = 3;

#pragma pack(push, 1)

struct MemoryControlBlock {
  uint8_t type = McbMember;
  uint16_t owner = McbFreeOwner;
  uint16_t paragraphs = 0;
  uint8_t reserved[3] = {};
  char name[McbNameBytes] = {};
};

struct ProgramSegmentPrefix {
  uint8_t intTwenty[2] = {0xCD, 0x20};
  uint16_t memoryTop = 0;
  uint8_t dosLinks[PspParent - PspMemoryTop - 2] = {};  // the far call into DOS, saved vectors
  uint16_t parent = 0;
  uint8_t dosFields[PspEnvironment - PspParent - 2] = {};  // the handle table among them
  uint16_t environment = 0;
  uint8_t reserved[PspFirstFcb - PspEnvironment - 2] = {};
  uint8_t firstFcb[PspSecondFcb - PspFirstFcb] = {};
  uint8_t secondFcb[PspCommandTail - PspSecondFcb] = {};
  uint8_t commandTail[CommandTailBytes] = {0, '\r'};
};

struct ExecParameterBlock {
  uint16_t environment = 0;
  pc::FarPtr commandTail;
  pc::FarPtr firstFcb;
  pc::FarPtr secondFcb;
};

struct FcbFileName {
  uint8_t drive = 0;
  char name[FcbNameBytes] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  char extension[FcbExtensionBytes] = {' ', ' ', ' '};
};

#pragma pack(pop)

static_assert(sizeof(MemoryControlBlock) == 16);
static_assert(offsetof(MemoryControlBlock, type) == McbType);
static_assert(offsetof(MemoryControlBlock, owner) == McbOwner);
static_assert(offsetof(MemoryControlBlock, paragraphs) == McbParagraphs);
static_assert(offsetof(MemoryControlBlock, name) == McbName);

static_assert(sizeof(ProgramSegmentPrefix) == PspParagraphs * 16);
static_assert(offsetof(ProgramSegmentPrefix, intTwenty) == PspIntTwenty);
static_assert(offsetof(ProgramSegmentPrefix, memoryTop) == PspMemoryTop);
static_assert(offsetof(ProgramSegmentPrefix, parent) == PspParent);
static_assert(offsetof(ProgramSegmentPrefix, environment) == PspEnvironment);
static_assert(offsetof(ProgramSegmentPrefix, firstFcb) == PspFirstFcb);
static_assert(offsetof(ProgramSegmentPrefix, secondFcb) == PspSecondFcb);
static_assert(offsetof(ProgramSegmentPrefix, commandTail) == PspCommandTail);
static_assert(PspFcbCopyBytes <= PspSecondFcb - PspFirstFcb);

static_assert(sizeof(ExecParameterBlock) == 14);
static_assert(offsetof(ExecParameterBlock, environment) == ExecEnvironment);
static_assert(offsetof(ExecParameterBlock, commandTail) == ExecCommandTail);
static_assert(offsetof(ExecParameterBlock, firstFcb) == ExecFirstFcb);
static_assert(offsetof(ExecParameterBlock, secondFcb) == ExecSecondFcb);

static_assert(sizeof(FcbFileName) == 12);
static_assert(offsetof(FcbFileName, drive) == FcbDrive);
static_assert(offsetof(FcbFileName, name) == FcbName);
static_assert(offsetof(FcbFileName, extension) == FcbExtension);

}  // namespace emulated
