#include "console/terminal.h"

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

}  // namespace

bool Terminal::fill_pending() {
    drop_leading_blanks(pending_);
    while (pending_.empty()) {
        std::optional<std::string> line = read_line();
        if (!line) return false;
        pending_ = std::move(*line);
        drop_leading_blanks(pending_);
    }
    return true;
}

std::string Terminal::read_word() {
    if (!fill_pending()) throw GameEnd{0};
    std::size_t end = 0;
    while (end < pending_.size() && !is_blank(pending_[end])) ++end;
    std::string word = pending_.substr(0, end);
    pending_.erase(0, end);
    return word;
}

int Terminal::read_int() {
    if (!fill_pending()) throw GameEnd{0};
    std::size_t end = 0;
    bool negative = false;
    if (pending_[0] == '+' || pending_[0] == '-') {
        negative = pending_[0] == '-';
        end = 1;
    }
    const std::size_t digits_start = end;
    long long value = 0;
    bool overflow = false;
    while (end < pending_.size() && std::isdigit(static_cast<unsigned char>(pending_[end]))) {
        value = value * 10 + (pending_[end] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            overflow = true;
            value = static_cast<long long>(INT_MAX) + 1;
        }
        ++end;
    }
    if (end == digits_start) {
        // Not a number: the stream would fail here; the game reads 0 and
        // drops the rest of the line so that later reads start clean.
        pending_.clear();
        return 0;
    }
    pending_.erase(0, end);
    if (negative) value = -value;
    if (overflow || value > INT_MAX || value < INT_MIN) {
        pending_.clear();
        return value > 0 ? INT_MAX : INT_MIN;
    }
    return static_cast<int>(value);
}

}  // namespace kf
