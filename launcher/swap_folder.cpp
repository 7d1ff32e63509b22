#include "launcher/swap_folder.h"

#include <cstdint>

#include "launcher/environment.h"
#include "platform/dos_calls.h"
#include "text/cp866_literal.h"
#include "text/short_string.h"

namespace launcher {

namespace {

using text::operator""_cp866;

// What 5Ah adds: eight characters, no extension, and the closing zero, with a spare byte.
constexpr uint8_t UniqueNameBytes = 13;

}  // namespace

void WriteSwapFolder(uint8_t (&path)[SwapPathBytes]) {
  text::String folder = GetEnvValue("TEMP"_cp866);
  if (folder.IsEmpty()) folder = GetEnvValue("TMP"_cp866);
  if (folder.IsEmpty()) {
    // The current drive's root: its backslash is added with that of any folder.
    folder.Append(uint8_t('A' + dos::CurrentDrive()));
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
