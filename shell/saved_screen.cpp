/*
 * Holds one display copy at a time, so each SaveScreen needs its RestoreScreen before the next.
 */
#include "shell/saved_screen.h"

namespace shell {

runtime::StaticObject<screen::TextScreen> SavedScreen;

void SaveScreen() {
  SavedScreen.Construct().SaveDisplay();
}

void RestoreScreen() {
  SavedScreen->ShowOnDisplay();
  SavedScreen.Destroy();
}

}  // namespace shell
