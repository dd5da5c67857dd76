#include "chapter2/chapter2.h"

namespace kf {

// Not built yet: the main menu only draws itself again.
void ch_case2(Terminal&) {}

}  // namespace kf
