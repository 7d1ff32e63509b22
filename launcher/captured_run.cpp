#include "launcher/captured_run.h"

#include <cstdint>

#include "launcher/child_launcher.h"
#include "launcher/resident/child_run.h"
#include "platform/bios_calls.h"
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

}  // namespace

// The window travels to the hook in the run's request: the hook's own window is set from it
// alone, in the resident part, once the child is about to run.
int16_t RunCaptured(text::TextView command, bool throughInterpreter, uint8_t left, uint8_t top,
                    uint8_t right, uint8_t bottom, uint8_t colour) {
  if (left > right || top > bottom || left < 1 || top < 1) return ErrBadWindow;
  CapturedOutput output;
  CaptureWindow& w = output.window;
  w.colour = colour;
  w.left = uint8_t(left - 1);
  w.top = uint8_t(top - 1);
  w.right = uint8_t(right - 1);
  w.bottom = uint8_t(bottom - 1);
  // The window cursor starts where the hardware cursor stands, moved into the window.
  bios::CursorPlace cursor = bios::ReadCursor().place;
  w.cursorColumn = Clamped(cursor.column, w.left, w.right);
  w.cursorRow = Clamped(cursor.row, w.top, w.bottom);
  bios::SetCursor(w.cursorColumn, w.cursorRow);

  w.previousVector = runtime::GetVector(pc::DosServicesVector);
  output.chain = runtime::SavedVectorOf(pc::DosServicesVector);
  return LaunchCapturing(command, throughInterpreter, nullptr, &output);
}

}  // namespace launcher
