// The screen module: the screen object bound to the display and everything drawn through it.
// Its start-up runs after the display detection, the colour scheme and the keyboard and mouse
// module: MainScreen is bound to the display, then MainScrollBarChars and MainShadowStyle are
// created.
#pragma once

#include "runtime/static_object.h"
#include "screen/cell_attr.h"
#include "screen/frame_style.h"
#include "screen/scroll_bar_chars.h"
#include "screen/shadow_style.h"
#include "screen/text_screen.h"

namespace screen {

// Statically allocated and never destroyed.
// Fixed by the toolkit's design (controls/README.md): a global for the whole run.
extern runtime::StaticObject<TextScreen> MainScreen;

void StartScreenKit();

// The program's start-up from its first step through the screen module, in the order that each
// module needs the ones before it: the run-time, the display detection, the colour scheme, the
// keyboard and mouse, the screen kit. The shell goes on with the controls' modules.
void StartThroughScreenKit();

}  // namespace screen
