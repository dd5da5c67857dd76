/*
 * Input is gathered in one buffer, and the place of each line end is queued beside it, so that a
 * whole line can be cut out later without a second search. Taking moves `head_` forward; the bytes
 * before it stay until a later `keep` finds enough of them to erase. The queued places count from
 * the start of the buffer, not from `head_`, so code that shifts the bytes has to shift the places
 * too.
 */
#include "text/line_splitter.h"

#include <algorithm>

namespace kf {

void LineSplitter::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of(ends_);
        if (dropping_) {
            if (end == std::string_view::npos) return;
            bytes.remove_prefix(end);  // the line end itself is kept
            dropping_ = false;
            continue;
        }
        const std::size_t text = std::min(end, bytes.size());
        // Cannot wrap below zero, since `open_length_` stays at or below `most_kept`.
        const std::size_t room = most_kept - open_length_;
        // The end byte is not counted. With 4090 bytes open and 10 more before the end, 6 are kept
        // and 4 dropped.
        if (text > room) {
            keep(bytes.substr(0, room));
            open_length_ = most_kept;
            dropping_ = true;
            bytes.remove_prefix(room);
            continue;
        }
        if (end == std::string_view::npos) {
            keep(bytes);
            open_length_ += bytes.size();
            return;
        }
        keep(bytes.substr(0, end + 1));
        ends_at_.push_back(pending_.size() - 1);
        open_length_ = 0;
        bytes.remove_prefix(end + 1);
    }
}

void LineSplitter::keep(std::string_view bytes) {
    compact();
    pending_.append(bytes);
}

// Taken bytes are let go once they are the larger part, so that taking
// lines one by one stays linear.
void LineSplitter::compact() {
    if (head_ == 0 || head_ < pending_.size() / 2) return;
    pending_.erase(0, head_);
    for (std::size_t& at : ends_at_) at -= head_;
    head_ = 0;
}

std::optional<LineSplitter::Line> LineSplitter::take_line() {
    if (ends_at_.empty()) return std::nullopt;
    const std::size_t end = ends_at_.front();
    ends_at_.pop_front();
    Line line{pending_.substr(head_, end - head_), pending_[end]};
    head_ = end + 1;
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    return line;
}

std::string LineSplitter::take_rest() {
    std::string rest = pending_.substr(head_);
    pending_.clear();
    head_ = 0;
    ends_at_.clear();
    open_length_ = 0;
    dropping_ = false;
    return rest;
}

std::optional<char> LineSplitter::take_byte() {
    if (empty()) return std::nullopt;
    const char byte = pending_[head_++];
    // An end byte taken raw must leave the queue too, or `take_line` would find an end before
    // `head_` and its length would wrap.
    if (!ends_at_.empty() && ends_at_.front() < head_) ends_at_.pop_front();
    // A byte of the open line taken raw makes room in it.
    open_length_ = std::min(open_length_, pending_.size() - head_);
    return byte;
}

}  // namespace kf
