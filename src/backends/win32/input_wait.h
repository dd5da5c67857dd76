// Waiting for console input before reading it. A read of console input
// that is still pending when the game ends (Ctrl+C during a key wait) takes
// the next key the player types, and the shell never gets it. So the game
// waits on the input handle, which a wait leaves untouched, and reads only
// once an event is there.
#pragma once

#include <chrono>
#include <optional>

#include "os/win32/windows_api.h"

namespace kf::win32 {

// True once an input event waits in `input`, within `limit` or with no limit
// at all; false when the limit passed first. A wait that fails gives true,
// so that the read after it meets the failure and reports it.
bool input_waits(HANDLE input, std::optional<std::chrono::milliseconds> limit);

}  // namespace kf::win32
