// A DOS path as DOS resolves it: a path without a drive is on the current drive C:, one without
// a leading "\" in the current folder, the root; "/" is "\", letters are upper case, "." and ".."
// are followed, and each name is cut to 8 characters and its extension to 3, as DOS cuts them.
// "child.exe", "C:CHILD.EXE", "\CHILD.EXE" and "c:/child.exe" all name C:\CHILD.EXE;
// "c:\temp\\" names C:\TEMP, "C:" the root C:\.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace emulated {

constexpr char CurrentDrive = 'C';

// The fully qualified path, or nullopt for one that DOS cannot resolve: a name holding a
// character that no name may hold (a wildcard among them), a second "." in a name, a name that
// is only an extension, or ".." above the root.
std::optional<std::string> QualifiedPath(std::string_view path);

// The folder of a qualified path, "C:\" for a file in the root; the root's is itself.
std::string FolderOf(const std::string& qualified);
// The qualified path of `name` in the qualified `folder`.
std::string PathIn(const std::string& folder, std::string_view name);

}  // namespace emulated
