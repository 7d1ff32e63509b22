// The PC's fixed facts, named once for the program, every machine and the tests: interrupt
// vectors, the BIOS data area, the video buffers and modes, the ports, the timer's clock and the
// DOS structures that programs read. Names follow the IBM PC technical reference and DOS's own.
//
// The BIOS data area is named by offsets in its segment, as the BIOS itself addresses it; a
// program reaches a field as BiosDataArea + BiosShiftFlags.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace pc {

// Interrupt vectors.
constexpr uint8_t VideoBiosVector = 0x10;
constexpr uint8_t EquipmentListVector = 0x11;
constexpr uint8_t SystemServicesVector = 0x15;  // the AT BIOS's wait among them
constexpr uint8_t KeyboardBiosVector = 0x16;
constexpr uint8_t CtrlBreakVector = 0x1B;    // raised by the keyboard BIOS on Ctrl+Break
constexpr uint8_t FontPointerVector = 0x1F;  // no service: the 8 x 8 font's upper half
constexpr uint8_t DosServicesVector = 0x21;
constexpr uint8_t CtrlCVector = 0x23;      // DOS's Ctrl+C check
constexpr uint8_t MultiplexVector = 0x2F;  // resident programs and drivers: XMS's check among them
constexpr uint8_t MouseDriverVector = 0x33;
constexpr uint8_t ExpandedMemoryVector = 0x67;  // the EMS driver
// Where the mouse driver's vector lies in the interrupt table: offset, then segment.
constexpr FarPtr MouseDriverVectorAddress = MakeFar(0x0000, MouseDriverVector * 4);
// What a vector without a service points at: one IRET. A mouse check looks for it.
constexpr uint8_t IretOpcode = 0xCF;

// The BIOS data area.
constexpr uint16_t BiosDataSegment = 0x0040;
constexpr FarPtr BiosDataArea = MakeFar(BiosDataSegment, 0x0000);
constexpr uint16_t BiosEquipment = 0x0010;  // word, as INT 11h answers it
constexpr uint16_t BiosMemorySizeKb = 0x0013;
constexpr uint16_t BiosShiftFlags = 0x0017;
constexpr uint16_t BiosKeyBufferHead = 0x001A;  // head = tail: the buffer is empty
constexpr uint16_t BiosKeyBufferTail = 0x001C;
constexpr uint16_t BiosKeyBuffer = 0x001E;     // 16 words up to 003Dh, the power-on place
constexpr uint16_t BiosKeyBufferEnd = 0x003E;  // just past it
constexpr uint16_t BiosVideoMode = 0x0049;
constexpr uint16_t BiosColumns = 0x004A;
constexpr uint16_t BiosPageBytes = 0x004C;
constexpr uint16_t BiosCursorPositions = 0x0050;  // 8 words, one per page: row * 256 + column
constexpr uint16_t BiosCursorShape = 0x0060;      // word: top line * 256 + bottom line
constexpr uint16_t BiosActivePage = 0x0062;
constexpr uint16_t BiosCrtcPort = 0x0063;
constexpr uint16_t BiosTickCount = 0x006C;  // double word
constexpr uint16_t BiosMidnightFlag = 0x0070;
constexpr uint16_t BiosKeyBufferStart = 0x0080;  // offsets of the buffer's ends, AT and later
constexpr uint16_t BiosKeyBufferStop = 0x0082;
constexpr uint16_t BiosLastRow = 0x0084;     // rows - 1, EGA and later
constexpr uint16_t BiosCharHeight = 0x0085;  // word, EGA and later
constexpr uint16_t BiosKeyboardStatus = 0x0096;

// The shift flags at BiosShiftFlags.
constexpr uint8_t RightShiftDown = 0x01;
constexpr uint8_t LeftShiftDown = 0x02;
constexpr uint8_t CtrlDown = 0x04;
constexpr uint8_t AltDown = 0x08;
// At BiosKeyboardStatus: a 101/102-key keyboard.
constexpr uint8_t KeyboardStatusEnhanced = 0x10;

// The equipment word: bits 4-5 are the initial video mode of the adapter switches, 0 on an EGA
// or later, which has a BIOS of its own.
constexpr uint16_t EquipmentDiskette = 0x0001;
constexpr uint16_t EquipmentInitialVideoBits = 0x0030;
constexpr uint16_t EquipmentVideoColour80x25 = 0x0020;
constexpr uint16_t EquipmentVideoMonochrome80x25 = 0x0030;

// Video.
constexpr uint16_t ColourVideoSegment = 0xB800;
constexpr uint16_t MonochromeVideoSegment = 0xB000;
constexpr uint8_t GreyTextMode = 2;  // 80 x 25 text, colour burst off
constexpr uint8_t ColourTextMode = 3;
constexpr uint8_t MonochromeTextMode = 7;
constexpr uint16_t ColourCrtcPort = 0x3D4;
constexpr uint16_t MonochromeCrtcPort = 0x3B4;

// The timer and the speaker.
// The timer's input clock is 1,193,181.8 Hz; divisor = TimerClockHz / Hz, as PC programs count.
constexpr uint32_t TimerClockHz = 1193182;
// The ticks of a day at TimerClockHz / 65536: on reaching it, BiosTickCount goes back to 0 and
// BiosMidnightFlag is set.
constexpr uint32_t BiosTicksPerDay = 0x1800B0;
constexpr uint16_t TimerChannel2Port = 0x42;
constexpr uint16_t TimerControlPort = 0x43;
constexpr uint16_t SystemControlPort = 0x61;  // bit 0 channel 2's gate, bit 1 the speaker's data
constexpr uint8_t SpeakerGateBits = 0x03;
// Channel 2, low byte then high byte, mode 3 (square wave), binary.
constexpr uint8_t TimerChannel2SquareWave = 0xB6;

// The memory control block, the paragraph before the block it describes.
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
constexpr uint16_t CommandTailBytes = 128;

// The parameter block of INT 21h 4B00h.
constexpr uint16_t ExecEnvironment = 0x00;  // 0: a copy of the caller's environment
constexpr uint16_t ExecCommandTail = 0x02;
constexpr uint16_t ExecFirstFcb = 0x06;
constexpr uint16_t ExecSecondFcb = 0x0A;
constexpr uint16_t ExecParameterBlockBytes = 14;

// The XMS driver: INT 2Fh AX=4300h answers AL=80h when one is there, AX=4310h gives its entry in
// ES:BX, which is called far with the function in AH.
constexpr uint16_t XmsInstallationCheck = 0x4300;
constexpr uint8_t XmsInstalled = 0x80;
constexpr uint16_t XmsEntryQuery = 0x4310;
// The move structure of XMS function 0Bh, at DS:SI. Handle 0 is conventional memory, its offset
// then a segment:offset (the offset in the low word).
constexpr uint16_t XmsMoveLength = 0x00;  // double word, even
constexpr uint16_t XmsMoveSourceHandle = 0x04;
constexpr uint16_t XmsMoveSourceOffset = 0x06;  // double word
constexpr uint16_t XmsMoveDestinationHandle = 0x0A;
constexpr uint16_t XmsMoveDestinationOffset = 0x0C;  // double word
constexpr uint16_t XmsMoveBytes = 0x10;

// The EMS driver: its device name lies at offset 0Ah of the segment that vector 67h points into.
constexpr uint16_t EmmDeviceNameOffset = 0x0A;
constexpr char EmmDeviceName[] = "EMMXXXX0";
constexpr uint16_t EmmDeviceNameBytes = 8;
constexpr uint16_t EmsPageBytes = 0x4000;  // a logical page, and each of the frame's four
constexpr uint8_t EmsPhysicalPages = 4;

// File attributes, as INT 21h 3Ch takes them and 4300h answers them.
constexpr uint8_t AttributeReadOnly = 0x01;
constexpr uint8_t AttributeHidden = 0x02;
constexpr uint8_t AttributeSystem = 0x04;
constexpr uint8_t AttributeVolumeLabel = 0x08;
constexpr uint8_t AttributeFolder = 0x10;
constexpr uint8_t AttributeArchive = 0x20;

// DESQview's installation check, INT 21h 2B01h: "DE" in CX, "SQ" in DX.
constexpr uint16_t DesqviewCheckCx = 0x4445;
constexpr uint16_t DesqviewCheckDx = 0x5351;

}  // namespace pc
