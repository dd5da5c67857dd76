/*
 * Turns the optional limit into one WaitForSingleObject timeout; a negative limit becomes 0, which
 * checks the handle without blocking.
 */
#include "backends/win32/input_wait.h"

#include <algorithm>

namespace kf::win32 {

bool input_waits(HANDLE input, std::optional<std::chrono::milliseconds> limit) {
    const DWORD milliseconds =
        limit ? static_cast<DWORD>(std::max<std::chrono::milliseconds::rep>(limit->count(), 0))
              : INFINITE;
    return WaitForSingleObject(input, milliseconds) != WAIT_TIMEOUT;
}

}  // namespace kf::win32
