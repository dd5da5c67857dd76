/*
 * Queues output as ordered steps until it is taken, merging neighbouring texts and neighbouring
 * colour changes to keep the list short.
 */
#include "backends/win32/frame.h"

#include <utility>

namespace kf::win32 {

void Frame::text(std::string_view text) {
    // An empty step would stand between two colour changes and keep them from merging.
    if (text.empty()) return;
    if (!steps_.empty() && steps_.back().kind == FrameStep::Kind::text) {
        steps_.back().text.append(text);
        return;
    }
    push(FrameStep::Kind::text).text = text;
}

void Frame::attribute(Attr attribute) {
    // An attribute that no text followed changes nothing: the new one replaces it.
    if (!steps_.empty() && steps_.back().kind == FrameStep::Kind::attribute) {
        steps_.back().attribute = attribute;
        return;
    }
    push(FrameStep::Kind::attribute).attribute = attribute;
}

void Frame::cursor(bool visible) {
    push(FrameStep::Kind::cursor).visible = visible;
}

FrameStep& Frame::push(FrameStep::Kind kind) {
    steps_.emplace_back();
    steps_.back().kind = kind;
    return steps_.back();
}

std::vector<FrameStep> Frame::take() {
    // The exchange leaves a fresh, empty list, ready for the next output.
    return std::exchange(steps_, {});
}

}  // namespace kf::win32
