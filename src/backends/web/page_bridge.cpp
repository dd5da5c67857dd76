#include "backends/web/page_bridge.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

namespace kf::web {
namespace {

bool hidden_since_asked = false;  // set by the page, taken by the game

// clang-format off
EM_JS(void, js_show, (const char* text, int length), {
    Module.page.show(HEAPU8.slice(text, text + length));
});
EM_JS(int, js_take_key_event, (), {
    return Module.page.takeKeyEvent();
});
EM_ASYNC_JS(void, js_wait_for_key_event, (int limit_ms), {
    await Module.page.keyEventCame(limit_ms);
});
// The line is handed over in memory the game frees.
EM_ASYNC_JS(char*, js_read_typed_line, (), {
    const line = await Module.page.typedLine();
    if (line === null) return 0;
    const size = lengthBytesUTF8(line) + 1;
    const copy = _malloc(size);
    stringToUTF8(line, copy, size);
    return copy;
});
EM_ASYNC_JS(void, js_show_notice, (const char* text, const char* caption), {
    await Module.page.notice(UTF8ToString(text), UTF8ToString(caption));
});
EM_JS(void, js_open_in_new_tab, (const char* address), {
    Module.page.openInNewTab(UTF8ToString(address));
});
EM_ASYNC_JS(int, js_fetch_to_file, (const char* address, const char* file), {
    return (await Module.page.fetchToFile(UTF8ToString(address), UTF8ToString(file))) ? 1 : 0;
});
// The page holds a sleep past its end while the page is hidden.
EM_ASYNC_JS(void, js_sleep, (int milliseconds), {
    await Module.page.sleep(milliseconds);
});
EM_JS(int, js_window_size, (), {
    return Module.page.windowSize();
});
EM_JS(void, js_set_typing, (int typing), {
    Module.page.setTyping(typing !== 0);
});
EM_JS(void, js_waits_after_away, (), {
    Module.page.waitsAfterAway();
});
// clang-format on

}  // namespace

void show(std::string_view text) {
    if (!text.empty()) js_show(text.data(), static_cast<int>(text.size()));
}

int take_key_event() {
    return js_take_key_event();
}

void wait_for_key_event(int limit_ms) {
    js_wait_for_key_event(limit_ms);
}

void sleep_ms(int milliseconds) {
    js_sleep(milliseconds);
}

WindowCells window_size() {
    const int packed = js_window_size();
    return {packed >> 16, packed & 0xFFFF};
}

bool read_typed_line(std::string& line) {
    char* typed = js_read_typed_line();
    if (typed == nullptr) return false;
    line = typed;
    free(typed);
    return true;
}

void show_notice(std::string_view text, std::string_view caption) {
    js_show_notice(std::string(text).c_str(), std::string(caption).c_str());
}

void open_in_new_tab(const std::string& address) {
    js_open_in_new_tab(address.c_str());
}

bool fetch_to_file(const std::string& address, const std::string& file) {
    return js_fetch_to_file(address.c_str(), file.c_str()) != 0;
}

void set_typing(bool typing) {
    js_set_typing(typing ? 1 : 0);
}

bool take_hidden() {
    const bool away = std::exchange(hidden_since_asked, false);
    // The game then waits for a key: the page tells the player so.
    if (away) js_waits_after_away();
    return away;
}

}  // namespace kf::web

// The page calls this on every change of its visibility (0 hidden, 1 shown),
// also while the game waits in a sleep or a key wait.
extern "C" EMSCRIPTEN_KEEPALIVE void kf_page_visibility(int visible) {
    if (visible == 0) kf::web::hidden_since_asked = true;
}
