// The dialog's Russian texts, each with its English gloss (the English texts of the program) and,
// for a switch, what each scanner does with it: the table that `kelvorin --help` ends with.
#pragma once

#include <string>

namespace kelvorin {

std::string DialogTextsTable();

}  // namespace kelvorin
