// INT 21h 19h answers the current drive in AL, 0 for A:.
#include "launcher/swap/swap_folder.h"

#include <cstdint>

#include "launcher/environment.h"
#include "launcher/swap/image_swap.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "text/cp866_literal.h"
#include "text/short_string.h"

namespace launcher {

namespace {

using text::operator""_cp866;

// What 5Ah adds: eight characters, no extension, and the closing zero, with a spare byte.
constexpr uint8_t UniqueNameBytes = 13;

uint8_t CurrentDriveLetter() {
  pc::Regs regs;
  regs.ax = 0x1900;
  pc::Interrupt(pc::DosServicesVector, regs);
  return uint8_t('A' + regs.AL());
}

}  // namespace

void WriteSwapFolder(uint8_t (&path)[SwapPathBytes]) {
  text::String folder = GetEnvValue("TEMP"_cp866);
  if (folder.IsEmpty()) folder = GetEnvValue("TMP"_cp866);
  if (folder.IsEmpty()) {
    // The current drive's root: its backslash is added with that of any folder.
    folder.Append(CurrentDriveLetter());
    folder.Append(':');
  }
  if (folder.Back() != '\\') folder.Append('\\');
  path[0] = 0;
  if (folder.Length() + UniqueNameBytes > SwapPathBytes) return;
  for (uint8_t i = 0; i < folder.Length(); ++i)
    path[i] = folder[i];
  path[folder.Length()] = 0;
}

}  // namespace launcher
