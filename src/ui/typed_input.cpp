#include "ui/typed_input.h"

#include <cctype>
#include <climits>

namespace kf {
namespace {

bool is_blank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

void drop_leading_blanks(std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && is_blank(text[first])) ++first;
    text.erase(0, first);
}

// What is left of the last typed line, and the terminal it was typed on:
// the game has one terminal at a time.
struct LeftOver {
    const Terminal* terminal = nullptr;
    std::string words;
};

LeftOver& left_over() {
    static LeftOver kept;
    return kept;
}

// The words left on the terminal's line, after lines read until some
// non-blank text is there; throws GameEnd when input ends first.
std::string& pending_words(Terminal& console) {
    LeftOver& kept = left_over();
    if (kept.terminal != &console) kept = {&console, {}};
    drop_leading_blanks(kept.words);
    while (kept.words.empty()) {
        std::optional<std::string> line = console.read_line();
        if (!line) throw GameEnd{0};
        kept.words = std::move(*line);
        drop_leading_blanks(kept.words);
    }
    return kept.words;
}

}  // namespace

void forget_typed_words(const Terminal& console) {
    if (left_over().terminal == &console) left_over() = {};
}

std::string read_word(Terminal& console) {
    std::string& pending = pending_words(console);
    std::size_t end = 0;
    while (end < pending.size() && !is_blank(pending[end])) ++end;
    std::string word = pending.substr(0, end);
    pending.erase(0, end);
    return word;
}

int read_int(Terminal& console) {
    std::string& pending = pending_words(console);
    std::size_t end = 0;
    bool negative = false;
    if (pending[0] == '+' || pending[0] == '-') {
        negative = pending[0] == '-';
        end = 1;
    }
    const std::size_t digits_start = end;
    long long value = 0;
    bool overflow = false;
    while (end < pending.size() && std::isdigit(static_cast<unsigned char>(pending[end]))) {
        value = value * 10 + (pending[end] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            overflow = true;
            value = static_cast<long long>(INT_MAX) + 1;
        }
        ++end;
    }
    if (end == digits_start) {
        // Not a number: the stream would fail here; the game reads 0 and
        // drops the rest of the line so that later reads start clean.
        pending.clear();
        return 0;
    }
    pending.erase(0, end);
    if (negative) value = -value;
    if (overflow || value > INT_MAX || value < INT_MIN) {
        pending.clear();
        return value > 0 ? INT_MAX : INT_MIN;
    }
    return static_cast<int>(value);
}

}  // namespace kf
