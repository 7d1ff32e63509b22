/*
 * Makes the Russian texts the table a run starts with.
 */
#include "shell/shell_texts.h"

namespace shell {

const ShellTexts* MainTexts = &RussianTexts;

}  // namespace shell
