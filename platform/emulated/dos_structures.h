// DOS's structures in the PC's memory, as typed views: each is the byte layout of the guest's
// structure, read and written whole with Memory::Load and Memory::Store, its fields checked
// against the named offsets of platform/pc_facts.h that the tests and the loader use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace emulated {

// What DOS copies of each FCB that the parent names: drive, name, extension, current block and
// record size.
constexpr uint16_t PspFcbCopyBytes = 16;

// The part of a file control block that INT 21h 29h fills.
constexpr uint16_t FcbDrive = 0x00;  // 0 the default drive, 1 A:, 2 B:, ...
constexpr uint16_t FcbName = 0x01;   // 8 characters, blank-padded
constexpr uint16_t FcbExtension = 0x09;
constexpr uint16_t FcbNameBytes = 8;
constexpr uint16_t FcbExtensionBytes = 3;

#pragma pack(push, 1)

struct MemoryControlBlock {
  uint8_t type = pc::McbMember;
  uint16_t owner = pc::McbFreeOwner;
  uint16_t paragraphs = 0;
  uint8_t reserved[3] = {};
  char name[pc::McbNameBytes] = {};
};

struct ProgramSegmentPrefix {
  uint8_t intTwenty[2] = {0xCD, 0x20};
  uint16_t memoryTop = 0;
  uint8_t dosLinks[pc::PspParent - pc::PspMemoryTop - 2] =
      {};  // the far call into DOS, saved vectors
  uint16_t parent = 0;
  uint8_t dosFields[pc::PspEnvironment - pc::PspParent - 2] = {};  // the handle table among them
  uint16_t environment = 0;
  uint8_t reserved[pc::PspFirstFcb - pc::PspEnvironment - 2] = {};
  uint8_t firstFcb[pc::PspSecondFcb - pc::PspFirstFcb] = {};
  uint8_t secondFcb[pc::PspCommandTail - pc::PspSecondFcb] = {};
  uint8_t commandTail[pc::CommandTailBytes] = {0, '\r'};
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
static_assert(offsetof(MemoryControlBlock, type) == pc::McbType);
static_assert(offsetof(MemoryControlBlock, owner) == pc::McbOwner);
static_assert(offsetof(MemoryControlBlock, paragraphs) == pc::McbParagraphs);
static_assert(offsetof(MemoryControlBlock, name) == pc::McbName);

static_assert(sizeof(ProgramSegmentPrefix) == pc::PspParagraphs * 16);
static_assert(offsetof(ProgramSegmentPrefix, intTwenty) == pc::PspIntTwenty);
static_assert(offsetof(ProgramSegmentPrefix, memoryTop) == pc::PspMemoryTop);
static_assert(offsetof(ProgramSegmentPrefix, parent) == pc::PspParent);
static_assert(offsetof(ProgramSegmentPrefix, environment) == pc::PspEnvironment);
static_assert(offsetof(ProgramSegmentPrefix, firstFcb) == pc::PspFirstFcb);
static_assert(offsetof(ProgramSegmentPrefix, secondFcb) == pc::PspSecondFcb);
static_assert(offsetof(ProgramSegmentPrefix, commandTail) == pc::PspCommandTail);
static_assert(PspFcbCopyBytes <= pc::PspSecondFcb - pc::PspFirstFcb);

static_assert(sizeof(ExecParameterBlock) == pc::ExecParameterBlockBytes);
static_assert(offsetof(ExecParameterBlock, environment) == pc::ExecEnvironment);
static_assert(offsetof(ExecParameterBlock, commandTail) == pc::ExecCommandTail);
static_assert(offsetof(ExecParameterBlock, firstFcb) == pc::ExecFirstFcb);
static_assert(offsetof(ExecParameterBlock, secondFcb) == pc::ExecSecondFcb);

static_assert(sizeof(FcbFileName) == 12);
static_assert(offsetof(FcbFileName, drive) == FcbDrive);
static_assert(offsetof(FcbFileName, name) == FcbName);
static_assert(offsetof(FcbFileName, extension) == FcbExtension);

}  // namespace emulated
