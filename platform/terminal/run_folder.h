// The folder that one run of kelvorin checks (`kelvorin FOLDER`): in the scanner's command line it
// stands for " * ", for no drive at all, and for a drive letter that no KELVORIN_DRIVE_<letter>
// maps, so that what the dialog calls the current drive is the folder the user named. The folder
// goes to the scanner as its absolute path, a word of its own; the report (/pKELVORIN.RPT) stays
// relative to the folder kelvorin was started in.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace terminal {

// FOLDER as kelvorin takes it: its absolute path, or nullopt with why it is none in `why`
// ("no such file or directory", "not a folder").
std::optional<std::string> RunFolder(const std::string& given, std::string& why);

// Whether KELVORIN_DRIVE_<letter> names a folder: what the scanner reads for that letter.
using DriveMapped = std::function<bool(char letter)>;
bool DriveMappedInEnvironment(char letter);

// The scanner's arguments (the command tail's words) with `folder` put in for the place that it
// stands for; a place the user mapped, or named, is left as it is.
std::vector<std::string> WithRunFolder(std::vector<std::string> words, const std::string& folder,
                                       const DriveMapped& mapped = DriveMappedInEnvironment);

}  // namespace terminal
