// How every backend runs curl for the update feed.
#pragma once

#include <string>
#include <vector>

#include "console/terminal.h"

namespace kf {

// curl's options, to follow the program's name: no user configuration (it
// is only taken as the first argument), quiet, an error status for an error
// page, web addresses only, the time limit and the size limit. The address
// follows them after "--".
inline std::vector<std::string> curl_options(Millis limit) {
    const double seconds = static_cast<double>(limit.count()) / 1000.0;
    return {"-q",
            "--silent",
            "--fail",
            "--proto",
            "=http,https",
            "--max-time",
            std::to_string(seconds),
            "--max-filesize",
            std::to_string(Terminal::most_fetched_bytes)};
}

}  // namespace kf
