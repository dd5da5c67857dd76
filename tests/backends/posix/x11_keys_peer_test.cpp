// The X server as a peer that may stall or go away, played by a fake
// library: each call can be held up (the server stopped) or break the
// connection (the server gone), as libX11's would.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backends/posix/x11_keys.h"

namespace kf::posix {
namespace {

using namespace std::chrono_literals;
using xlib::Display;
using xlib::Window;

// The windows: the terminal's (WINDOWID) sits in a frame of the window
// manager and holds a window of its own; another program's beside it.
constexpr Window root = 10;
constexpr Window frame = 50;
constexpr Window terminal = 100;
constexpr Window inside_terminal = 101;
constexpr Window other_program = 200;
// PointerRoot and None in X11: values the focus can have that name no window.
constexpr Window pointer_root = 1;
constexpr Window no_focus = 0;

// Walking up from inside_terminal gives 101, 100, 50, 10 and then 0; other_program leads straight
// to the root and never meets the terminal.
Window parent_of(Window window) {
    switch (window) {
        case frame:
            return root;
        case terminal:
            return frame;
        case inside_terminal:
            return terminal;
        case other_program:
            return root;
        default:
            return 0;  // the root has none
    }
}

// Shared by the test's thread and the worker that calls the fake library. A test gets one from
// new_server(), sets it up freely while no keys use it, and from then on steers it under the mutex
// with stop(), resume() and change().
struct FakeServer {
    std::mutex mutex;
    std::condition_variable resumed;
    bool stopped = false;
    bool opens = true;
    bool broken = false;  // every call from now on raises the I/O error
    Window focus = terminal;
    Keymap keymap{};
    int keymap_reads = 0;
    std::vector<std::thread::id> callers;
    sigset_t mask_at_open{};
    xlib::IoErrorExitHandler exit_handler = nullptr;
    // Set where the real library would end the process, which would take the whole test run with
    // it.
    bool library_would_exit = false;

    void stop() {
        const std::lock_guard lock(mutex);
        stopped = true;
    }
    void resume() {
        const std::lock_guard lock(mutex);
        stopped = false;
        resumed.notify_all();
    }
    int reads() {
        const std::lock_guard lock(mutex);
        return keymap_reads;
    }
    // Holds the mutex while the change runs, so the change must not call stop(), resume(), reads()
    // or change() itself: std::mutex isn't recursive.
    template <typename Change>
    void change(Change change) {
        const std::lock_guard lock(mutex);
        change(*this);
    }
};

// Never destroyed: a worker left stuck in a call may still use its server
// when a test is over.
std::deque<FakeServer>& servers() {
    // A deque keeps references to its elements valid when another is added at the end, which the
    // tests, the workers and the Display pointers rely on.
    static auto* all = new std::deque<FakeServer>;
    return *all;
}

FakeServer& server_of(Display* display) {
    return *reinterpret_cast<FakeServer*>(display);
}

std::atomic<xlib::IoErrorHandler> io_error_handler{nullptr};

// As libX11 does when the connection breaks: the handler, then the exit
// handler where one is set, then the end of the process.
void raise_io_error(Display* display) {
    FakeServer& server = server_of(display);
    io_error_handler.load()(display);
    if (server.exit_handler) server.exit_handler(display, nullptr);
    // Reached only when the handlers return; one that never comes back leaves the flag false.
    server.change([](FakeServer& s) { s.library_would_exit = true; });
}

// One round trip: waits while the server is stopped; false when the
// connection broke.
bool round_trip(Display* display) {
    FakeServer& server = server_of(display);
    {
        std::unique_lock lock(server.mutex);
        server.callers.push_back(std::this_thread::get_id());
        // The wait lets go of the mutex, so a test can still call resume(). Whether the connection
        // broke is asked afterwards, so a call held up may yet fail.
        server.resumed.wait(lock, [&] { return !server.stopped; });
        if (!server.broken) return true;
    }
    // Outside the block above, since raise_io_error() takes the same mutex through change().
    raise_io_error(display);
    return false;
}

// The name is the server's index in servers() as text, as keys_of() writes it. There is no display
// yet to pass to round_trip(), so the caller is noted and the stop waited out here.
Display* fake_open(const char* name) {
    FakeServer& server = servers()[std::stoul(name)];
    std::unique_lock lock(server.mutex);
    server.callers.push_back(std::this_thread::get_id());
    // With a null set nothing is blocked: the call only stores the mask of the thread that opens
    // the display.
    pthread_sigmask(SIG_BLOCK, nullptr, &server.mask_at_open);
    server.resumed.wait(lock, [&] { return !server.stopped; });
    return server.opens ? reinterpret_cast<Display*>(&server) : nullptr;
}

int fake_close(Display* display) {
    round_trip(display);
    return 0;
}

int fake_query_keymap(Display* display, char* keys) {
    if (!round_trip(display)) return 0;
    FakeServer& server = server_of(display);
    // round_trip() has let go of the mutex, so it is taken again for the copy and the count, which
    // covers answered questions only.
    const std::lock_guard lock(server.mutex);
    ++server.keymap_reads;
    std::copy(server.keymap.begin(), server.keymap.end(), keys);
    return 1;
}

int fake_get_input_focus(Display* display, Window* focus, int* revert) {
    *focus = 0;
    *revert = 0;
    if (!round_trip(display)) return 0;
    FakeServer& server = server_of(display);
    const std::lock_guard lock(server.mutex);
    *focus = server.focus;
    return 1;
}

int fake_query_tree(Display* display, Window window, Window* root_return, Window* parent,
                    Window** children, unsigned int* count) {
    if (!round_trip(display)) return 0;
    *root_return = root;
    *parent = parent_of(window);
    *children = nullptr;
    *count = 0;
    return 1;
}

// Every keysym the game asks for has a keycode of its own: its low byte.
xlib::KeyCode fake_keysym_to_keycode(Display*, xlib::KeySym keysym) {
    // Right Ctrl, 0xffe4, becomes 0xe4; 'w' stays 0x77. The tests set the keymap's bits by these
    // numbers.
    return static_cast<xlib::KeyCode>(keysym & 0xff);
}

int fake_free(void*) {
    return 0;
}

xlib::ErrorHandler fake_set_error_handler(xlib::ErrorHandler) {
    return nullptr;
}

xlib::IoErrorHandler fake_set_io_error_handler(xlib::IoErrorHandler handler) {
    return io_error_handler.exchange(handler);
}

void fake_set_io_error_exit_handler(Display* display, xlib::IoErrorExitHandler handler, void*) {
    server_of(display).change([&](FakeServer& s) { s.exit_handler = handler; });
}

// Without the exit handler the last entry is null, as for a library that lacks that function. The
// entries go by position and must keep the order of X11Library's fields.
X11Library fake_library(bool has_exit_handler = true) {
    return {fake_open,
            fake_close,
            fake_query_keymap,
            fake_get_input_focus,
            fake_query_tree,
            fake_keysym_to_keycode,
            fake_free,
            fake_set_error_handler,
            fake_set_io_error_handler,
            has_exit_handler ? fake_set_io_error_exit_handler : nullptr};
}

FakeServer& new_server() {
    return servers().emplace_back();
}

std::unique_ptr<X11Keys> keys_of(FakeServer& server, X11Patience patience = {},
                                 bool has_exit_handler = true) {
    // The server must come from new_server(); with any other the search would run off the end of
    // the deque.
    std::size_t index = 0;
    while (&servers()[index] != &server) ++index;
    return x11_keys_through(fake_library(has_exit_handler), std::to_string(index), terminal,
                            patience);
}

template <typename Condition>
bool soon(Condition condition, Millis limit = 2000ms) {
    const Clock::time_point end = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The display open and answering, the terminal's window focused.
void wait_open(X11Keys& keys) {
    // ASSERT_TRUE leaves only this helper, not the test that called it. The focus must be on the
    // terminal, as it is by default, or held() stays empty.
    ASSERT_TRUE(soon([&] { return keys.held().has_value(); })) << "the display never opened";
}

template <typename Call>
Millis time_of(Call call) {
    const Clock::time_point start = Clock::now();
    call();
    return std::chrono::duration_cast<Millis>(Clock::now() - start);
}

// Generous for a loaded machine, far below a stall that never ends.
constexpr Millis at_once{50};

TEST(X11Peer, KeysAreReadOnlyWhileTheTerminalsWindowHasTheFocus) {
    FakeServer& server = new_server();
    // Keycode 0x77 is 119, that is bit 7 of byte 14; 0xe4 is 228, bit 4 of byte 28.
    server.keymap['w' / 8] = 1 << ('w' % 8);
    server.keymap[0xe4 / 8] = 1 << (0xe4 % 8);  // right Ctrl
    // Nothing is kept, so each look asks again and sees the focus just set.
    const std::unique_ptr<X11Keys> keys = keys_of(server, {.kept = 0ms});
    wait_open(*keys);
    // The focus counts on the terminal, on a window inside it and on its frame, but not on the
    // root, though that holds the terminal as well.
    const struct {
        Window focus;
        bool read;
    } cases[] = {
        {terminal, true},      {inside_terminal, true}, {frame, true}, {other_program, false},
        {pointer_root, false}, {no_focus, false},       {root, false},
    };
    for (const auto& c : cases) {
        server.change([&](FakeServer& s) { s.focus = c.focus; });
        const std::optional<std::bitset<256>> held = keys->held();
        ASSERT_EQ(held.has_value(), c.read) << "focus " << c.focus;
        if (!held) continue;
        EXPECT_TRUE((*held)['W']);
        EXPECT_TRUE((*held)[vk::control]);
        // Right Ctrl is reported as the plain control key and nothing besides.
        EXPECT_EQ(held->count(), 2u);
    }
    EXPECT_FALSE(keys->gone());
}

TEST(X11Peer, LooksCloseTogetherShareOneQuestion) {
    FakeServer& server = new_server();
    const std::unique_ptr<X11Keys> keys = keys_of(server, {.kept = 300ms});
    wait_open(*keys);
    // Counted after the opening, which has asked for the keymap itself.
    const int reads = server.reads();
    keys->held();
    keys->held();
    EXPECT_EQ(server.reads(), reads);
    std::this_thread::sleep_for(350ms);
    keys->held();
    EXPECT_EQ(server.reads(), reads + 1);
}

TEST(X11Peer, TheLibraryIsCalledOnlyOnAWorkerWithEverySignalBlocked) {
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, nullptr, &before);
    ASSERT_FALSE(sigismember(&before, SIGINT));
    FakeServer& server = new_server();
    const std::unique_ptr<X11Keys> keys = keys_of(server);
    wait_open(*keys);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE, SIGCHLD,
                             SIGALRM, SIGQUIT, SIGUSR1}) {
        EXPECT_TRUE(sigismember(&server.mask_at_open, signal)) << "signal " << signal;
    }
    sigset_t after;
    pthread_sigmask(SIG_BLOCK, nullptr, &after);
    EXPECT_FALSE(sigismember(&after, SIGINT)) << "the game's own thread keeps its signals";
    const std::lock_guard lock(server.mutex);
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(server.callers.empty());
    for (const std::thread::id caller : server.callers) {
        EXPECT_NE(caller, std::this_thread::get_id());
    }
}

TEST(X11Peer, ADisplayThatDoesNotOpenInTimeIsDroppedForGood) {
    FakeServer& server = new_server();
    server.stop();
    std::unique_ptr<X11Keys> keys;
    // The server is stopped, so returning at once proves that creating the keys doesn't wait for
    // the display.
    EXPECT_LT(time_of([&] { keys = keys_of(server, {.open = 200ms}); }), at_once);
    EXPECT_LT(time_of([&] { EXPECT_FALSE(keys->held()); }), at_once);
    EXPECT_FALSE(keys->gone());
    std::this_thread::sleep_for(250ms);
    EXPECT_TRUE(keys->gone());
    // It opens at last: too late.
    server.resume();
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(keys->held());
    EXPECT_TRUE(keys->gone());

    FakeServer& refusing = new_server();
    refusing.opens = false;
    const std::unique_ptr<X11Keys> refused = keys_of(refusing);
    EXPECT_TRUE(soon([&] { return refused->gone(); }));
}

TEST(X11Peer, AStoppedServerCostsOneShortWaitAndIsDroppedWhenItStaysSilent) {
    FakeServer& server = new_server();
    const std::unique_ptr<X11Keys> keys =
        keys_of(server, {.answer = 30ms, .unanswered = 400ms, .kept = 0ms});
    wait_open(*keys);

    // A short stall: one look waits its bound, the next ones none, and the
    // server's late answer brings it back.
    server.stop();
    // Waits the full 30 ms for an answer; the look after it finds that question still open and
    // doesn't wait again.
    const Millis first = time_of([&] { EXPECT_FALSE(keys->held()); });
    EXPECT_GE(first, 30ms);
    EXPECT_LT(first, 30ms + at_once);
    EXPECT_LT(time_of([&] { EXPECT_FALSE(keys->held()); }), at_once);
    EXPECT_FALSE(keys->gone());
    server.resume();
    EXPECT_TRUE(soon([&] { return keys->held().has_value(); }, 300ms));

    // A long one: dropped, and the server's answer after it changes nothing.
    server.stop();
    EXPECT_FALSE(keys->held());
    // Past the 400 ms after which silence means dropped; the short stall above stayed well under
    // it.
    std::this_thread::sleep_for(450ms);
    EXPECT_TRUE(keys->gone());
    EXPECT_LT(time_of([&] { EXPECT_FALSE(keys->held()); }), at_once);
    server.resume();
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(keys->held());
    EXPECT_TRUE(keys->gone());
}

TEST(X11Peer, LettingGoOfTheKeysNeverWaitsForAStuckWorker) {
    FakeServer& server = new_server();
    std::unique_ptr<X11Keys> keys = keys_of(server, {.answer = 10ms, .kept = 0ms});
    wait_open(*keys);
    server.stop();
    // Puts the worker into a call that can't return while the server is stopped.
    EXPECT_FALSE(keys->held());
    EXPECT_LT(time_of([&] { keys.reset(); }), at_once);
    server.resume();
}

TEST(X11Peer, ABrokenConnectionDropsTheServerAndNeverEndsTheProgram) {
    for (const bool has_exit_handler : {true, false}) {
        FakeServer& server = new_server();
        // An answer may take 500 ms, ten times at_once, so a look that returns sooner was ended by
        // the break and not by running out of time.
        const std::unique_ptr<X11Keys> keys =
            keys_of(server, {.answer = 500ms, .kept = 0ms}, has_exit_handler);
        wait_open(*keys);
        server.change([](FakeServer& s) { s.broken = true; });
        EXPECT_LT(time_of([&] { EXPECT_FALSE(keys->held()); }), at_once) << has_exit_handler;
        EXPECT_TRUE(keys->gone());
        EXPECT_FALSE(keys->held());
        // Gives the worker time to get past the handlers, where the flag would be set.
        std::this_thread::sleep_for(20ms);
        const std::lock_guard lock(server.mutex);
        EXPECT_FALSE(server.library_would_exit) << has_exit_handler;
    }
}

}  // namespace
}  // namespace kf::posix
