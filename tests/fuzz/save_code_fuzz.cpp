// The save code as the player types it: decoding never fails but by the
// fatal code error, leaves the state within its bounds, and the code built
// from the decoded state decodes to that same state. And the other way: a
// state built into a code and read back is the state, coins in tens.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "null_terminal.h"
#include "shell/savecode.h"
#include "shell/state.h"

namespace kf {
namespace {

struct Saved {
    int coins, chapter1, chapter2, achievements[3], purchases[2];
    bool operator==(const Saved&) const = default;
};

Saved saved_state() {
    return {coin, cs[1], cs[2], {ac[0], ac[1], ac[2]}, {shop[0], shop[1]}};
}

bool is_flag(int value) {
    return value == 0 || value == 1;
}

void check_bounds() {
    FUZZ_CHECK(coin >= 0 && coin <= 250 && coin % 10 == 0);
    FUZZ_CHECK(cs[1] >= 0 && cs[1] <= 7 && cs[2] >= 0 && cs[2] <= 7);
    FUZZ_CHECK(is_flag(ac[0]) && is_flag(ac[1]) && is_flag(ac[2]));
    FUZZ_CHECK(is_flag(shop[0]) && is_flag(shop[1]));
}

// Decodes; false when the code is fatal (a bad level position).
bool decode(std::string_view code) {
    fuzz::NullTerminal console;
    try {
        load_save_code(code, console);
    } catch (const GameEnd& end) {
        FUZZ_CHECK(end.status == 1);
        return false;
    }
    return true;
}

void typed_code_round_trip(std::string_view typed) {
    reset_state();
    if (!decode(typed)) return;
    check_bounds();
    const Saved decoded = saved_state();
    const std::string code = out(coin, cs[1], cs[2], ac, shop);
    FUZZ_CHECK(code.size() == 5);
    reset_state();
    FUZZ_CHECK(decode(code));
    FUZZ_CHECK(saved_state() == decoded);
}

void state_round_trip(const std::uint8_t* data, std::size_t size) {
    std::uint8_t bytes[7] = {};
    std::memcpy(bytes, data, std::min(size, sizeof bytes));
    int coins = 0;
    std::memcpy(&coins, bytes, sizeof coins);
    int achievements[3] = {bytes[4] & 1, (bytes[4] >> 1) & 1, (bytes[4] >> 2) & 1};
    int purchases[2] = {bytes[5] & 1, (bytes[5] >> 1) & 1};
    const int chapter1 = bytes[6] % 8;
    const int chapter2 = (bytes[6] >> 3) % 8;
    const std::string code = out(coins, chapter1, chapter2, achievements, purchases);
    reset_state();
    FUZZ_CHECK(decode(code));
    const int kept = std::clamp(coins / 10, 0, 25) * 10;
    const Saved expected{kept,
                         chapter1,
                         chapter2,
                         {achievements[0], achievements[1], achievements[2]},
                         {purchases[0], purchases[1]}};
    FUZZ_CHECK(saved_state() == expected);
}

}  // namespace
}  // namespace kf

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kf::typed_code_round_trip(std::string_view(reinterpret_cast<const char*>(data), size));
    kf::state_round_trip(data, size);
    return 0;
}
