#include "backends/posix/x11_keys.h"

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace kf::posix {
namespace {

using xlib::Display;
using xlib::KeyCode;
using xlib::KeySym;
using xlib::Window;

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<X11Library> load_library() {
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    X11Library x{};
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
    find(library, "XSetIOErrorExitHandler", x.set_io_error_exit_handler);
    return x;  // the library stays loaded for the rest of the game
}

bool key_in(const Keymap& keymap, unsigned char code) {
    return code != 0 && ((keymap[code / 8] >> (code % 8)) & 1) != 0;
}

// What the game's thread and the worker share, under `mutex`. The worker
// holds it too, so it outlives the game's side when the worker is stuck.
struct Peer {
    enum class State { opening, open, gone };

    explicit Peer(X11Patience patience) : patience(patience), started(Clock::now()) {}

    std::mutex mutex;
    std::condition_variable changed;
    const X11Patience patience;
    const Clock::time_point started;
    State state = State::opening;
    unsigned posted = 0;    // looks asked for
    unsigned answered = 0;  // looks answered: one fewer while a look is asked
    Clock::time_point posted_at;
    std::optional<std::bitset<256>> answer;
    bool abandoned = false;  // the game asks no more

    bool asking() const { return posted != answered; }

    // Drops a server that has kept the game waiting too long, for good.
    bool dropped(Clock::time_point now) {
        const bool open_too_long = state == State::opening && now - started > patience.open;
        const bool silent_too_long =
            state == State::open && asking() && now - posted_at > patience.unanswered;
        if (open_too_long || silent_too_long) state = State::gone;
        return state == State::gone;
    }

    void drop() {
        const std::lock_guard lock(mutex);
        state = State::gone;
        changed.notify_all();
    }
};

// The handlers libX11 calls run on the worker, the only thread that calls
// the library.
thread_local Peer* peer_of_this_thread = nullptr;

// A window that went away while the focus was looked up is no reason to
// end the game, as the library's own handler would.
int ignore_error(Display*, void*) {
    return 0;
}

// The connection broke (the server went away). libX11 ends the process
// when its handlers return; this one never does: the worker waits here
// for good, with every signal blocked, and the game plays on without it.
[[noreturn]] void drop_and_park() {
    if (peer_of_this_thread != nullptr) peer_of_this_thread->drop();
    for (;;) pause();
}

int park_on_io_error(Display*) {
    drop_and_park();
}

// libX11 1.8 and later call this exit handler once the handler above has
// returned, which it never does: a second guard against the library's exit.
void park_on_io_error_exit(Display*, void*) {
    drop_and_park();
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

// The worker thread: opens the display, then answers the looks the game
// posts, one at a time, until the game asks no more or the server is
// dropped.
class Worker {
  public:
    Worker(X11Library x, std::string display_name, Window terminal, std::shared_ptr<Peer> peer)
        : x_(x),
          display_name_(std::move(display_name)),
          terminal_(terminal),
          peer_(std::move(peer)) {}

    void run() {
        peer_of_this_thread = peer_.get();
        x_.set_error_handler(ignore_error);
        x_.set_io_error_handler(park_on_io_error);
        display_ = x_.open_display(display_name_.c_str());
        if (display_ != nullptr) {
            if (x_.set_io_error_exit_handler != nullptr) {
                x_.set_io_error_exit_handler(display_, park_on_io_error_exit, nullptr);
            }
            learn_keycodes();
        }
        if (opened()) {
            while (next_look()) {
                if (!answer(look())) break;
            }
        }
        if (display_ != nullptr) x_.close_display(display_);
    }

  private:
    // Open only when it opened in time; a late display is dropped.
    bool opened() {
        const std::lock_guard lock(peer_->mutex);
        if (display_ != nullptr && !peer_->dropped(Clock::now())) {
            peer_->state = Peer::State::open;
        } else {
            peer_->state = Peer::State::gone;
        }
        peer_->changed.notify_all();
        return peer_->state == Peer::State::open;
    }

    // Waits for the game to post a look; false when there will be none.
    bool next_look() {
        std::unique_lock lock(peer_->mutex);
        peer_->changed.wait(lock, [this] {
            return peer_->asking() || peer_->abandoned || peer_->state == Peer::State::gone;
        });
        return !peer_->abandoned && peer_->state == Peer::State::open;
    }

    // False when the answer came too late: the server is dropped.
    bool answer(std::optional<std::bitset<256>> held) {
        const std::lock_guard lock(peer_->mutex);
        if (peer_->dropped(Clock::now())) return false;
        peer_->answer = held;
        peer_->answered = peer_->posted;
        peer_->changed.notify_all();
        return true;
    }

    std::optional<std::bitset<256>> look() {
        if (!focused()) return std::nullopt;
        Keymap keymap{};
        x_.query_keymap(display_, reinterpret_cast<char*>(keymap.data()));
        std::bitset<256> down = virtual_keys_down(keymap, keycodes_);
        down[vk::control] = key_in(keymap, left_ctrl_) || key_in(keymap, right_ctrl_);
        return down;
    }

    void learn_keycodes() {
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

    X11Library x_;
    std::string display_name_;
    Window terminal_;
    std::shared_ptr<Peer> peer_;
    Display* display_ = nullptr;
    Keycodes keycodes_{};
    KeyCode left_ctrl_ = 0;
    KeyCode right_ctrl_ = 0;
};

// The game's side: posts a look and waits a short while for its answer.
class ServerKeys : public X11Keys {
  public:
    explicit ServerKeys(std::shared_ptr<Peer> peer) : peer_(std::move(peer)) {}

    // The worker is never waited for: it may be stuck in the library.
    ~ServerKeys() override {
        const std::lock_guard lock(peer_->mutex);
        peer_->abandoned = true;
        peer_->changed.notify_all();
    }
    ServerKeys(const ServerKeys&) = delete;
    ServerKeys& operator=(const ServerKeys&) = delete;

    std::optional<std::bitset<256>> held() override {
        std::unique_lock lock(peer_->mutex);
        const Clock::time_point now = Clock::now();
        if (peer_->dropped(now) || peer_->state != Peer::State::open) return std::nullopt;
        if (last_look_ && now - *last_look_ < peer_->patience.kept) return last_answer_;
        // A look still unanswered is not waited for again.
        if (peer_->asking()) return std::nullopt;
        const unsigned look = ++peer_->posted;
        peer_->posted_at = now;
        peer_->changed.notify_all();
        const bool answered = peer_->changed.wait_until(lock, now + peer_->patience.answer, [&] {
            return peer_->answered == look || peer_->state == Peer::State::gone;
        });
        if (!answered || peer_->state == Peer::State::gone) return std::nullopt;
        last_look_ = now;
        last_answer_ = peer_->answer;
        return last_answer_;
    }

    bool gone() const override {
        const std::lock_guard lock(peer_->mutex);
        return peer_->dropped(Clock::now());
    }

  private:
    std::shared_ptr<Peer> peer_;
    std::optional<Clock::time_point> last_look_;
    std::optional<std::bitset<256>> last_answer_;
};

// The worker starts with every signal blocked, so that the game's signal
// handlers run on the game's thread, and a broken connection's SIGPIPE
// only makes the library's write fail.
bool start_detached(Worker worker) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    bool started = true;
    try {
        std::thread([worker = std::move(worker)]() mutable { worker.run(); }).detach();
    } catch (const std::system_error&) {
        started = false;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return started;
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

std::unique_ptr<X11Keys> x11_keys_through(const X11Library& library, std::string display,
                                          unsigned long window, X11Patience patience) {
    auto peer = std::make_shared<Peer>(patience);
    if (!start_detached(Worker(library, std::move(display), window, peer))) return nullptr;
    return std::make_unique<ServerKeys>(std::move(peer));
}

std::unique_ptr<X11Keys> X11Keys::from_settings(const Settings& settings) {
    if (settings.no_x11_keys || !settings.display || settings.display->empty() ||
        !settings.window_id) {
        return nullptr;
    }
    const std::optional<unsigned long> window = window_from(*settings.window_id);
    if (!window) return nullptr;
    const std::optional<X11Library> x = load_library();
    if (!x) return nullptr;
    return x11_keys_through(*x, *settings.display, *window);
}

}  // namespace kf::posix
