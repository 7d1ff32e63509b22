#include "shell/saved_screen.h"

namespace shell {

runtime::StaticObject<screen::TextScreen> SavedScreen;

}  // namespace shell
