// ncurses drawing the emulated PC's frames, for the terminal benchmark's comparison: the same
// text-mode cells (code page 866 as Unicode, the 16 colours as colour pairs, blink) put into
// stdscr and sent by doupdate to a pipe, whose bytes are counted. The terminal is one of
// terminfo's, 80 x 25, the scroll optimisation on (idlok), as a curses program would ask.
#pragma once

#include <cstddef>
#include <string>

#include "platform/emulated/screen_image.h"

namespace bench {

class NcursesFrames {
 public:
  // One ncurses screen at a time (ncurses keeps it as its current one).
  explicit NcursesFrames(const std::string& term, int columns = 80, int rows = 25);
  ~NcursesFrames();
  NcursesFrames(const NcursesFrames&) = delete;
  NcursesFrames& operator=(const NcursesFrames&) = delete;

  // The bytes that ncurses sends to bring the terminal from the last frame to `frame`.
  size_t Draw(const emulated::ScreenImage& frame);
  // The bytes of a redraw of the whole frame, as after Ctrl+L (clearok on curscr).
  size_t Redraw();

 private:
  size_t Drain();

  int pipe_[2] = {-1, -1};
  struct Handles;
  Handles* handles_;
};

}  // namespace bench
