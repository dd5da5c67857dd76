#include "backends/web/page_keys.h"

namespace kf::web {

KeyEvent unpack_key_event(int packed) {
    constexpr KeyAction actions[] = {KeyAction::press, KeyAction::repeat, KeyAction::release,
                                     KeyAction::release};
    constexpr CtrlKey ctrl_keys[] = {CtrlKey::none, CtrlKey::left, CtrlKey::right, CtrlKey::none};
    KeyEvent key;
    key.virtual_key = packed & 0xFF;
    key.action = actions[(packed >> 8) & 0x3];
    key.ctrl = (packed & (1 << 10)) != 0;
    key.modifier = (packed & (1 << 11)) != 0;
    key.ctrl_key = ctrl_keys[(packed >> 12) & 0x3];
    key.exact = true;  // the page reports every release
    return key;
}

}  // namespace kf::web
