// Key events as the page packs them into one number (see pageKeyEvent in
// web/page/keys.js): bits 0-7 the virtual-key code, bits 8-9 the action (0
// press, 1 repeat, 2 release), bit 10 Ctrl held with the key, bit 11 the key
// is a modifier, bits 12-13 which Ctrl key it is (0 none, 1 left, 2 right).
#pragma once

#include "console/key_event.h"

namespace kf::web {

KeyEvent unpack_key_event(int packed);

}  // namespace kf::web
