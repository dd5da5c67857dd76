#include "screens/screens.h"

namespace kf {

// Not built yet: the main menu only draws itself again.
void shop_list(Terminal&) {}

}  // namespace kf
