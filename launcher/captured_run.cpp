// INT 10h 03h (BH 0, the page) reads the hardware cursor: DH row, DL column.
#include "launcher/captured_run.h"

#include <cstdint>

#include "launcher/child_launcher.h"
#include "launcher/console_window.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/vectors.h"

namespace launcher {

namespace {

uint8_t Clamped(uint8_t value, uint8_t low, uint8_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

// The window cursor starts where the hardware cursor stands, moved into the window.
void TakeHardwareCursor() {
  pc::Regs regs;
  regs.ax = 0x0300;
  pc::Interrupt(pc::VideoBiosVector, regs);
  CaptureWindow& w = ConsoleWindow;
  w.cursorRow = Clamped(regs.DH(), w.top, w.bottom);
  w.cursorColumn = Clamped(regs.DL(), w.left, w.right);
  PlaceHardwareCursor();
}

}  // namespace

int16_t RunCaptured(text::TextView command, bool throughInterpreter, uint8_t left, uint8_t top,
                    uint8_t right, uint8_t bottom, uint8_t colour) {
  if (left > right || top > bottom || left < 1 || top < 1) return ErrBadWindow;
  CaptureWindow& w = ConsoleWindow;
  w.colour = colour;
  w.left = uint8_t(left - 1);
  w.top = uint8_t(top - 1);
  w.right = uint8_t(right - 1);
  w.bottom = uint8_t(bottom - 1);
  TakeHardwareCursor();

  w.previousVector = runtime::GetVector(pc::DosServicesVector);
  CapturedOutput output{w, runtime::SavedVectorOf(pc::DosServicesVector)};
  return LaunchCapturing(command, throughInterpreter, nullptr, &output);
}

}  // namespace launcher
