// The events file of the DOSBox tests (KEYS.BIN), which the harness program in DOSBox plays to
// the program under test; its records are in event_record.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/script/event_record.h"
#include "tools/script/result.h"
#include "tools/script/script.h"

namespace script {

// The file's bytes, or a message naming the first event that the harness cannot play.
Result<std::vector<uint8_t>> EncodeEventFile(const std::vector<Event>& events);

}  // namespace script
