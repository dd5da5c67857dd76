// The command terminal from any typed lines: it answers each word once, sets
// only the debug modes it knows, and leaves when input ends.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "screens/screens.h"
#include "script_terminal.h"
#include "shell/state.h"

namespace {

int words_in(const std::string& text) {
    int words = 0;
    bool in_word = false;
    for (const char ch : text) {
        const bool blank =
            ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
        if (!blank && !in_word) ++words;
        in_word = !blank;
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string typed(reinterpret_cast<const char*>(data), size);
    kf::reset_state();
    kf::fuzz::ScriptTerminal console(typed);
    kf::cmd(console);
    FUZZ_CHECK(kf::test_2_8 >= 0 && kf::test_2_8 <= 3);
    // One screen for each word answered and one for the last prompt.
    FUZZ_CHECK(console.clears <= words_in(typed) + 1);
    FUZZ_CHECK(console.waits <= words_in(typed));
    return 0;
}
