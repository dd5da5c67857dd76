/*
 * Collects the game's output and sends it to the terminal in one write per flush. Text, colours
 * and cursor changes go through add, which puts the same bytes in the pending output and in the
 * record of the screen. A plain flush sends the pending bytes, while a whole one rebuilds the
 * screen from the record.
 */
#include "console/posix/frame.h"

#include <unistd.h>

#include <cerrno>

namespace kf::posix {
namespace {

constexpr std::string_view begin_synchronized = "\x1b[?2026h";
constexpr std::string_view end_synchronized = "\x1b[?2026l";
constexpr std::string_view clear_screen = "\x1b[H\x1b[2J";

}  // namespace

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        // After a partial write, say 4096 of 10000 bytes, the next round starts at byte 4096.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

Frame::Frame(int output, std::optional<std::string> code_page, bool synchronized)
    : output_(output), synchronized_(synchronized) {
    if (code_page) recoder_ = std::make_unique<Recoder>(code_page->c_str(), "UTF-8");
}

std::string Frame::encode(std::string_view utf8) {
    return recoder_ ? recoder_->convert(utf8) : std::string(utf8);
}

void Frame::add(std::string_view bytes) {
    pending_.append(bytes);
    echoed(bytes);
}

void Frame::text(std::string_view utf8) {
    add(encode(utf8));
}

void Frame::attribute(std::string sgr) {
    if (sgr == attribute_) return;
    // Must come before the move below, which gives the string away.
    add(sgr);
    attribute_ = std::move(sgr);
}

void Frame::cursor(bool visible) {
    add(visible ? "\x1b[?25h" : "\x1b[?25l");
    cursor_visible_ = visible;
}

void Frame::clear() {
    screen_.clear();
    screen_kept_ = true;
    // A redraw begins with a colour reset, so text drawn after the clear without a new colour
    // needs this one put back.
    attribute_at_clear_ = attribute_;
    // Not sent through add: a whole flush writes its own clear, so the record must hold only what
    // follows it.
    pending_.append(clear_screen);
}

void Frame::echoed(std::string_view device_bytes) {
    if (!screen_kept_) return;
    if (screen_.size() + device_bytes.size() > most_screen) {
        screen_kept_ = false;
        // Nothing more is recorded until the next clear, as a record with a gap would redraw a
        // wrong screen.
        screen_.clear();
        return;
    }
    screen_.append(device_bytes);
}

void Frame::write_now(std::string_view bytes) {
    write_all(output_, bytes);
}

void Frame::flush(bool whole) {
    if (pending_.empty() && !whole) return;
    std::string out;
    if (synchronized_) out += begin_synchronized;
    if (whole) {
        out += "\x1b[0m";
        out += clear_screen;
        out += attribute_at_clear_;
        out += screen_;
        out += attribute_;
        out += cursor_visible_ ? "\x1b[?25h" : "\x1b[?25l";
    } else {
        out += pending_;
    }
    if (synchronized_) out += end_synchronized;
    // Dropped after a whole flush too, because the record already covered these bytes and sending
    // them later would draw them twice.
    pending_.clear();
    write_all(output_, out);
}

}  // namespace kf::posix
