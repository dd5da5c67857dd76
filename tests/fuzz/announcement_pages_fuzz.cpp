// An announcement page from any bytes a file may hold: whatever they are,
// what reaches the terminal is valid UTF-8 with no control character but the
// line break, so no byte of the file can act on the terminal.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "screens/announcements.h"
#include "script_terminal.h"
#include "text/text.h"

namespace {

// Decodes one UTF-8 character at `at`; false when the bytes are no character.
bool next_code_point(const std::string& text, std::size_t& at, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC2 ? 2
                                        : 0;
    if (length == 0 || at + length > text.size()) return false;
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return false;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return true;
}

bool acts_on_a_terminal(char32_t code) {
    return (code < 0x20 && code != '\n') || (code >= 0x7F && code <= 0x9F);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    kf::fuzz::ScriptTerminal console("");
    kf::show_notice_page(console, page);
    for (std::size_t at = 0; at < console.written.size();) {
        char32_t code = 0;
        FUZZ_CHECK(next_code_point(console.written, at, code));
        FUZZ_CHECK(!acts_on_a_terminal(code));
    }
    return 0;
}
