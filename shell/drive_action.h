// The Drive action: a small pick list of " *  " and " A: " to " Z: "; the entry highlighted when
// the user leaves it becomes the drive argument of the next scan.
#pragma once

#include "text/short_string.h"

namespace shell {

void DriveAction();
// The chosen entry, four characters with their spaces; empty until a drive has been chosen once.
text::TextView DriveText();
void ForgetDriveText();

}  // namespace shell
