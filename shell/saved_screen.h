// SavedScreen: the shell's one off-screen copy of the display. Every action of the main dialog but
// Check (scan_action.cpp says why) constructs it, saves the display into it, shows it again when it
// is done and destroys it, so that its buffer is on the heap only while an action runs.
#pragma once

#include "runtime/static_object.h"
#include "screen/text_screen.h"

namespace shell {

extern runtime::StaticObject<screen::TextScreen> SavedScreen;

// Constructs SavedScreen and saves the display into it.
void SaveScreen();
// Shows SavedScreen on the display again and destroys it.
void RestoreScreen();

}  // namespace shell
