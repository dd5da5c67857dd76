#include "backends/posix/window_size.h"

#include <sys/ioctl.h>

namespace kf::posix {

std::optional<WindowSize> known_window_size(int output) {
    winsize size{};
    if (ioctl(output, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        return WindowSize{size.ws_col, size.ws_row};
    }
    return std::nullopt;
}

WindowSize window_size(int output) {
    return known_window_size(output).value_or(WindowSize{});
}

}  // namespace kf::posix
