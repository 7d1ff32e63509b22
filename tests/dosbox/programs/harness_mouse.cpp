/*
 * Puts a software mouse before the real INT 33h driver by keeping one shared record of buttons,
 * press and release counters, a millisecond clock and a short queue of future button changes.
 * Playing a gesture moves the real pointer, presses at once and queues the rest. INT 15h waits
 * advance the clock and apply what has fallen due, and the mouse handler answers the program from
 * the result. Hooking comes before any gesture, since it clears the record and saves the vectors
 * that unhooking restores.
 */
#include "tests/dosbox/programs/harness_mouse.h"

#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/delay.h"
#include "runtime/vectors.h"

namespace dos_test {

namespace {

constexpr uint8_t Buttons = 3;
// A double click queues the most: release, press and release after its first press.
constexpr uint8_t MaxChanges = 3;
constexpr uint16_t PixelsPerCell = 8;
// As tools/script/script.h has them.
constexpr uint16_t MouseRestMs = 1000;
constexpr uint16_t ReleaseAfterMs = 10;
constexpr uint16_t SecondPressAfterMs = 30;
constexpr uint16_t SecondReleaseAfterMs = 40;
constexpr uint32_t MicrosecondsPerMs = 1000;

struct Counter {
  uint16_t count;
  uint16_t x;
  uint16_t y;
};

struct Change {
  // Absolute time on `nowMs`, not a delay from the change before.
  uint32_t dueMs;
  uint8_t button;
  bool down;
};

struct MouseState {
  uint8_t buttons;  // bit 0 left, 1 right, 2 middle
  Counter presses[Buttons];
  Counter releases[Buttons];
  uint32_t nowMs;              // the harness's clock: the sum of the waits
  Change changes[MaxChanges];  // due in this order
  uint8_t changeCount;
  pc::FarPtr mouseVector;
  pc::FarPtr waitVector;
};

MouseState mouse;

// The real driver, as a call from inside the INT 33h handler reaches it.
pc::Regs RealDriver(uint16_t function, uint16_t cx = 0, uint16_t dx = 0) {
  pc::Regs regs;
  regs.ax = function;
  regs.cx = cx;
  regs.dx = dx;
  pc::Interrupt(pc::MouseDriverVector, regs);
  return regs;
}

// A button already in the wanted state is left alone, so its counter moves only on a real change.
// The position is read at that moment and kept with the count.
void Set(uint8_t button, bool down) {
  uint8_t bit = uint8_t(1 << button);
  if (((mouse.buttons & bit) != 0) == down) return;
  pc::Regs at = RealDriver(0x0003);
  Counter& counter = down ? mouse.presses[button] : mouse.releases[button];
  counter = {uint16_t(counter.count + 1), at.cx, at.dx};
  mouse.buttons = uint8_t(down ? mouse.buttons | bit : mouse.buttons & ~bit);
}

void ApplyDueChanges() {
  uint8_t applied = 0;
  while (applied < mouse.changeCount && mouse.changes[applied].dueMs <= mouse.nowMs) {
    Set(mouse.changes[applied].button, mouse.changes[applied].down);
    ++applied;
  }
  // Copying upwards from the front is safe because each target lies at or below its source. With 2
  // of 3 applied, entry 2 moves to 0 and the count becomes 1.
  for (uint8_t i = applied; i < mouse.changeCount; ++i)
    mouse.changes[i - applied] = mouse.changes[i];
  mouse.changeCount = uint8_t(mouse.changeCount - applied);
}

bool MouseCall(pc::Regs& regs) {
  switch (regs.ax) {
    case 0x0000: {
      pc::Regs reset = RealDriver(0x0000);
      // Only the counters are emptied: held buttons and queued changes outlast a reset.
      for (uint8_t b = 0; b < Buttons; ++b)
        mouse.presses[b] = mouse.releases[b] = {};
      regs.ax = reset.ax;
      regs.bx = reset.bx;
      return true;
    }
    case 0x0003: {
      pc::Regs at = RealDriver(0x0003);
      regs.bx = mouse.buttons;
      regs.cx = at.cx;
      regs.dx = at.dx;
      return true;
    }
    case 0x0005:
    case 0x0006: {
      // Taken before BX is overwritten with the count. A button number above 2 gets a count of 0,
      // with CX and DX left as they came.
      uint16_t button = regs.bx;
      Counter* counters = regs.ax == 0x0005 ? mouse.presses : mouse.releases;
      regs.ax = mouse.buttons;
      regs.bx = 0;
      if (button < Buttons) {
        regs.bx = counters[button].count;
        regs.cx = counters[button].x;
        regs.dx = counters[button].y;
        counters[button].count = 0;
      }
      return true;
    }
    default:
      return false;  // show, hide, move: DOSBox's own
  }
}

// The program's wait, and the harness's own: the clock runs on by it, the changes due come, and
// the wait goes on to the BIOS.
bool WaitCall(pc::Regs& regs) {
  if (regs.AH() == 0x86) {
    // CX:DX holds microseconds, and the division drops the remainder: 30,500 adds 30 ms, and a
    // wait below 1,000 adds nothing.
    mouse.nowMs += (uint32_t(regs.cx) << 16 | regs.dx) / MicrosecondsPerMs;
    ApplyDueChanges();
  }
  return false;
}

// Calls must come in rising time order, as ApplyDueChanges stops at the first entry not yet due. A
// change that finds the queue full is dropped.
void Schedule(uint16_t afterMs, uint8_t button, bool down) {
  if (mouse.changeCount < MaxChanges)
    mouse.changes[mouse.changeCount++] = {mouse.nowMs + afterMs, button, down};
}

}  // namespace

void HookHarnessMouse(uint8_t mouseEntry, uint8_t waitEntry) {
  mouse = {};
  mouse.mouseVector = runtime::GetVector(pc::MouseDriverVector);
  mouse.waitVector = runtime::GetVector(pc::SystemServicesVector);
  runtime::SetVector(pc::MouseDriverVector,
                     pc::BindHandlerEntry(mouseEntry, MouseCall, mouse.mouseVector));
  runtime::SetVector(pc::SystemServicesVector,
                     pc::BindHandlerEntry(waitEntry, WaitCall, mouse.waitVector));
}

void UnhookHarnessMouse() {
  runtime::SetVector(pc::MouseDriverVector, mouse.mouseVector);
  runtime::SetVector(pc::SystemServicesVector, mouse.waitVector);
}

void PlayGesture(MouseGesture gesture, uint8_t column, uint8_t row, uint16_t holdMs) {
  constexpr uint8_t Left = 0, Right = 1;
  if (gesture == MouseGesture::Release) {
    Set(Left, false);
    return;
  }
  runtime::Delay(MouseRestMs);
  // The pointer moves before the press because Set records the driver's position. Cells count from
  // 1, so column 11 gives x = 80.
  pc::Regs regs;
  regs.ax = 0x0004;
  regs.cx = uint16_t((column - 1) * PixelsPerCell);
  regs.dx = uint16_t((row - 1) * PixelsPerCell);
  pc::Interrupt(pc::MouseDriverVector, regs);
  uint8_t button = gesture == MouseGesture::RightClick ? Right : Left;
  Set(button, true);
  switch (gesture) {
    case MouseGesture::Tap:
      Set(button, false);  // over before the program can look
      break;
    case MouseGesture::DoubleClick:
      Schedule(ReleaseAfterMs, button, false);
      Schedule(SecondPressAfterMs, button, true);
      Schedule(SecondReleaseAfterMs, button, false);
      break;
    case MouseGesture::Press:
      Schedule(holdMs, button, false);
      break;
    default:
      Schedule(ReleaseAfterMs, button, false);
      break;
  }
}

bool WaitForDueChange() {
  if (mouse.changeCount == 0) return false;
  // With a change due at 1,040 and the clock at 1,010, the wait is 30 ms; an overdue one gives 0
  // instead of wrapping below zero.
  uint32_t dueMs = mouse.changes[0].dueMs;
  runtime::Delay(uint16_t(dueMs > mouse.nowMs ? dueMs - mouse.nowMs : 0));
  return true;
}

}  // namespace dos_test
