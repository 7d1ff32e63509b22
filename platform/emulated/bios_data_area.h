// The BIOS data area and the video buffers as the power-on self test and the mode set of the
// profile's start-up video mode leave them.
#pragma once

namespace emulated {

class Memory;
struct Profile;

void StartBiosDataArea(Memory& memory, const Profile& profile);

}  // namespace emulated
