#include "chapter1/chapter1.h"

namespace kf {

// Not built yet: the main menu only draws itself again.
void ch_case1(Terminal&) {}

}  // namespace kf
