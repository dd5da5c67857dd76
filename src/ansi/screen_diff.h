// The bytes that turn one screen into another by moving the cursor and
// writing only the cells that differ.
#pragma once

#include <string>
#include <vector>

#include "ansi/screen_model.h"

namespace kf::ansi {

// `shown` is what the terminal shows now, cursor and colour included;
// `next` is the screen to show, laid out on the same window. `colours` gives
// the colour sequence of each attribute index of the cells. Afterwards the
// cursor, the colour in force and the cursor's visibility are those of
// `next`.
std::string difference(const ScreenModel& shown, const ScreenModel& next,
                       const std::vector<std::string>& colours);

}  // namespace kf::ansi
