// Where the scanner lies on drive C:. The shell's command line names MIRAVELT.EXE, which the
// command interpreter finds in the current folder, the root: the terminal puts its host scanner
// there, the tests their stand-in.
#pragma once

namespace emulated {

constexpr char ScannerPath[] = "C:\\MIRAVELT.EXE";

}  // namespace emulated
