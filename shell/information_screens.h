// The two screens of the main dialog that show information instead of running the scanner: the
// About box and the maker's full-screen advertisement. Each saves the display into SavedScreen,
// waits for one key through the run-time's console input (a mouse click does not end the wait;
// an extended key leaves its second code pending, which ends the next wait at once) and puts the
// display back, cursor and window included.
#pragma once

namespace shell {

// The box of the program's name, version, maker and contacts over the dialog. The mouse pointer
// stays as it was; the screen's writes keep it off the cells they change.
void AboutAction();

// The advertisement, with the mouse pointer hidden while it shows.
void AdvertisementAction();

// Clears the console window (the whole screen) in the console's colour and decodes AdvertImage
// into the colour text buffer at B800:0000, page 0, whichever adapter was found: on a monochrome
// adapter, whose text buffer is at B000h, the user sees only the cleared screen.
void ShowAdvertisement();

}  // namespace shell
