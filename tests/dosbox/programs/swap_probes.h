// What a program that swaps itself out while another runs finds of the machine: the XMS driver,
// the EMS driver and DOS's files. The same probes run under DOSBox (SWAPPROB.EXE) and on the
// emulated PC, so that their findings compare line by line. Each writes "name value" lines to a
// file of its own and needs the heap started (runtime::StartHeap), where it keeps what it hands
// to the drivers.
#pragma once

namespace dos_test {

// XMS.TXT: INT 2Fh 4300h and 4310h, then through the driver's entry its version, free memory, a
// 64 KB block allocated, 4 KB moved out, within the block and back, the errors of moves and
// frees that cannot be, and the block freed.
void ProbeXms();

// EMS.TXT: the device name at offset 0Ah of vector 67h's segment, then status, page frame, page
// counts, four pages allocated, pages mapped and remapped with what the frame shows, the errors
// of bad mappings and allocations, the version and the pages given back.
void ProbeEms();

// FILES.TXT: on the current drive, with C:\TEMP a folder: attributes of folders and missing
// paths, a file made by 5Ah there written, read back, truncated and seeked in, the errors of
// missing files and folders, handles that are none or not open for the access, too many open
// files, and the file deleted.
void ProbeFiles();

}  // namespace dos_test
