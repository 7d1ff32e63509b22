/*
 * Draws text-mode frames through ncurses into a pipe held by the same process and returns how many
 * bytes each one took. The constructor opens the screen, sets up the colour pairs and drains the
 * start-up bytes, so they count towards no frame. Draw and Redraw then send output, flush it and
 * empty the pipe, in that order, on one thread.
 */
#include "benchmarks/ncurses_frames.h"

#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/code_page_866.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace bench {

namespace {

// The PC counts its colours blue first, curses red first.
constexpr short CursesColourOfPc[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                       COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// A pair per foreground (16, the bright half as colours 8-15) and background (8).
short PairOf(uint8_t attribute) {
  // Pair 0 is curses' own default, hence the 1; the blink bit is dropped, so 0xCE gives 0x4E + 1 =
  // 79.
  return short(1 + (attribute & 0x7F));
}

}  // namespace

struct NcursesFrames::Handles {
  FILE* out = nullptr;
  FILE* in = nullptr;
  SCREEN* screen = nullptr;
};

NcursesFrames::NcursesFrames(const std::string& term, int columns, int rows)
    : handles_(new Handles) {
  // ncurses writes wide characters in the locale's charset: UTF-8, as kelvorin's are here.
  std::setlocale(LC_ALL, "C.UTF-8");
  if (pipe(pipe_) != 0) std::abort();
  // Only the read end is non-blocking: Drain must stop at an empty pipe, not wait.
  fcntl(pipe_[0], F_SETFL, O_NONBLOCK);
  // Nothing reads while ncurses writes, so a frame larger than the pipe would block for ever.
  fcntl(pipe_[0], F_SETPIPE_SZ, 1 << 20);
  // The size comes from the environment, as it does when the output is no terminal.
  setenv("LINES", std::to_string(rows).c_str(), 1);
  setenv("COLUMNS", std::to_string(columns).c_str(), 1);
  handles_->out = fdopen(pipe_[1], "w");
  handles_->in = std::fopen("/dev/null", "r");
  handles_->screen = newterm(term.c_str(), handles_->out, handles_->in);
  if (handles_->screen == nullptr) std::abort();
  set_term(handles_->screen);
  nonl();
  idlok(stdscr, TRUE);
  start_color();
  for (int attribute = 0; attribute < 128; ++attribute) {
    // Attribute 0x1E: foreground 6 becomes COLOR_YELLOW (3) + 8 = 11, background 1 becomes
    // COLOR_BLUE (4).
    short foreground = short(CursesColourOfPc[attribute & 7] + ((attribute & 8) ? 8 : 0));
    short background = CursesColourOfPc[(attribute >> 4) & 7];
    init_pair(PairOf(uint8_t(attribute)), foreground, background);
  }
  Drain();  // what the start-up sent
}

NcursesFrames::~NcursesFrames() {
  // endwin still writes to the pipe, so its read end is closed last.
  endwin();
  delscreen(handles_->screen);
  std::fclose(handles_->out);
  std::fclose(handles_->in);
  close(pipe_[0]);
  delete handles_;
}

size_t NcursesFrames::Drain() {
  size_t total = 0;
  char buffer[65536];
  ssize_t count = 0;
  while ((count = read(pipe_[0], buffer, sizeof buffer)) > 0)
    total += size_t(count);
  return total;
}

size_t NcursesFrames::Draw(const emulated::ScreenImage& frame) {
  for (int row = 0; row < frame.rows; ++row) {
    for (int column = 0; column < frame.columns; ++column) {
      const uint8_t* cell = frame.cells + (row * frame.columns + column) * 2;
      wchar_t glyph[2] = {wchar_t(pc::Cp866ToUnicode[cell[0]]), 0};
      attr_t attributes = (cell[1] & 0x80) ? A_BLINK : A_NORMAL;
      cchar_t character;
      setcchar(&character, glyph, attributes, PairOf(cell[1]), nullptr);
      mvwadd_wch(stdscr, row, column, &character);
    }
  }
  // The frame's cursor counts from 1, curses from 0.
  bool hidden = (frame.cursorStartLine & emulated::CursorOffBit) != 0 || frame.cursorRow < 1 ||
                frame.cursorRow > frame.rows;
  curs_set(hidden ? 0 : 1);
  if (!hidden) wmove(stdscr, frame.cursorRow - 1, frame.cursorColumn - 1);
  wnoutrefresh(stdscr);
  doupdate();
  // Bytes left in the stream's buffer would be counted with the next frame.
  std::fflush(handles_->out);
  return Drain();
}

size_t NcursesFrames::Redraw() {
  clearok(curscr, TRUE);
  doupdate();
  std::fflush(handles_->out);
  return Drain();
}

}  // namespace bench
