#include "console/posix/x11_keys.h"

#include <dlfcn.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <string>

#include "console/posix/modes.h"

namespace kf::posix {
namespace {

// The few things of libX11 the game calls, declared here as the library
// defines them, so that no X header is needed to build the game either.
struct Display;
using Window = unsigned long;
using KeySym = unsigned long;
using KeyCode = unsigned char;
using ErrorHandler = int (*)(Display*, void*);
using IoErrorHandler = int (*)(Display*);

struct Library {
    Display* (*open_display)(const char*);
    int (*close_display)(Display*);
    int (*query_keymap)(Display*, char*);
    int (*get_input_focus)(Display*, Window*, int*);
    int (*query_tree)(Display*, Window, Window*, Window*, Window**, unsigned int*);
    KeyCode (*keysym_to_keycode)(Display*, KeySym);
    int (*free)(void*);
    ErrorHandler (*set_error_handler)(ErrorHandler);
    IoErrorHandler (*set_io_error_handler)(IoErrorHandler);
};

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<Library> load_library() {
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    Library x{};
    const bool found = find(library, "XOpenDisplay", x.open_display) &&
                       find(library, "XCloseDisplay", x.close_display) &&
                       find(library, "XQueryKeymap", x.query_keymap) &&
                       find(library, "XGetInputFocus", x.get_input_focus) &&
                       find(library, "XQueryTree", x.query_tree) &&
                       find(library, "XKeysymToKeycode", x.keysym_to_keycode) &&
                       find(library, "XFree", x.free) &&
                       find(library, "XSetErrorHandler", x.set_error_handler) &&
                       find(library, "XSetIOErrorHandler", x.set_io_error_handler);
    if (!found) {
        dlclose(library);
        return std::nullopt;
    }
    return x;  // the library stays loaded for the rest of the game
}

bool key_in(const Keymap& keymap, unsigned char code) {
    return code != 0 && ((keymap[code / 8] >> (code % 8)) & 1) != 0;
}

// A window that went away while the focus was looked up is no reason to
// end the game, as the library's own handler would.
int ignore_error(Display*, void*) {
    return 0;
}

// A lost connection to the server (it went away while the game runs in
// tmux) ends the program from inside the library: the terminal is given
// back first.
int give_terminal_back(Display*) {
    modes::undo_all();
    return 0;
}

// Keysyms of the keys the game tests: letters (lower case names), the digit
// row, the keypad's digits and both Ctrl keys.
constexpr KeySym keysym_a = 0x61;
constexpr KeySym keysym_0 = 0x30;
constexpr KeySym keysym_keypad_0 = 0xffb0;
constexpr KeySym keysym_left_ctrl = 0xffe3;
constexpr KeySym keysym_right_ctrl = 0xffe4;

// A focus window this many levels below or above the terminal's is not
// looked for further.
constexpr int most_levels = 16;

class ServerKeys : public X11Keys {
  public:
    ServerKeys(Library x, Display* display, Window terminal)
        : x_(x), display_(display), terminal_(terminal) {
        x_.set_error_handler(ignore_error);
        x_.set_io_error_handler(give_terminal_back);
        for (int letter = 0; letter < 26; ++letter) {
            keycodes_[static_cast<std::size_t>(vk::letter(static_cast<char>('A' + letter)))] =
                keycode(keysym_a + static_cast<KeySym>(letter));
        }
        for (int digit = 0; digit < 10; ++digit) {
            keycodes_[static_cast<std::size_t>(vk::digit(digit))] =
                keycode(keysym_0 + static_cast<KeySym>(digit));
            keycodes_[static_cast<std::size_t>(vk::numpad0 + digit)] =
                keycode(keysym_keypad_0 + static_cast<KeySym>(digit));
        }
        left_ctrl_ = keycode(keysym_left_ctrl);
        right_ctrl_ = keycode(keysym_right_ctrl);
    }
    ~ServerKeys() override { x_.close_display(display_); }
    ServerKeys(const ServerKeys&) = delete;
    ServerKeys& operator=(const ServerKeys&) = delete;

    std::optional<std::bitset<256>> held() override {
        if (!focused()) return std::nullopt;
        Keymap keymap{};
        x_.query_keymap(display_, reinterpret_cast<char*>(keymap.data()));
        std::bitset<256> down = virtual_keys_down(keymap, keycodes_);
        down[vk::control] = key_in(keymap, left_ctrl_) || key_in(keymap, right_ctrl_);
        return down;
    }

  private:
    KeyCode keycode(KeySym keysym) { return x_.keysym_to_keycode(display_, keysym); }

    // The focus is on the terminal's window, on a window inside it, or on
    // the top-level window it is part of (some terminals' WINDOWID names a
    // window inside their own); never on the root (no focus at all).
    bool focused() {
        Window focus = 0;
        int revert = 0;
        x_.get_input_focus(display_, &focus, &revert);
        if (focus <= 1) return false;  // None or PointerRoot: not known
        return is_at_or_below(focus, terminal_) || is_at_or_below(terminal_, focus);
    }

    // Whether `window` is `top` or lies inside it; stops at the root.
    bool is_at_or_below(Window window, Window top) {
        for (int level = 0; level < most_levels && window != 0; ++level) {
            if (window == top) return true;
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (x_.query_tree(display_, window, &root, &parent, &children, &count) == 0) {
                return false;
            }
            if (children) x_.free(children);
            if (parent == root) return false;  // `window` is a top-level window
            window = parent;
        }
        return false;
    }

    Library x_;
    Display* display_;
    Window terminal_;
    Keycodes keycodes_{};
    KeyCode left_ctrl_ = 0;
    KeyCode right_ctrl_ = 0;
};

bool switched_off() {
    const char* setting = std::getenv(no_x11_keys_variable);
    return setting != nullptr && *setting != '\0' && std::string_view(setting) != "0";
}

}  // namespace

std::optional<unsigned long> window_from(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned long window = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), window, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || window == 0) {
        return std::nullopt;
    }
    return window;
}

std::bitset<256> virtual_keys_down(const Keymap& keymap, const Keycodes& keycodes) {
    std::bitset<256> down;
    for (std::size_t key = 0; key < keycodes.size(); ++key) {
        down[key] = key_in(keymap, keycodes[key]);
    }
    return down;
}

std::unique_ptr<X11Keys> X11Keys::from_environment() {
    const char* display_name = std::getenv("DISPLAY");
    const char* window_text = std::getenv("WINDOWID");
    if (switched_off() || display_name == nullptr || *display_name == '\0' ||
        window_text == nullptr) {
        return nullptr;
    }
    const std::optional<unsigned long> window = window_from(window_text);
    if (!window) return nullptr;
    const std::optional<Library> x = load_library();
    if (!x) return nullptr;
    Display* display = x->open_display(display_name);
    if (display == nullptr) return nullptr;
    return std::make_unique<ServerKeys>(*x, display, *window);
}

}  // namespace kf::posix
