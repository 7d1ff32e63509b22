// The screen layer's scene, the same on every machine (after screen::StartThroughScreenKit):
// boxes in every frame style with shadows, highlighted text, a scroll bar, and a save
// of the display, a draw over it and its restore. The DOSBox tests draws it (SCENE.EXE) and
// compares what it leaves in video memory with the emulated PC's, byte for byte.
#pragma once

namespace demo {

void DrawScene();

}  // namespace demo
