/*
 * Checks that a frame, which gathers drawing calls as a list of steps, keeps their order while
 * joining neighbours that can be joined. Small builders make the expected steps, and one test
 * compares them with what take returns.
 */
#include "backends/win32/frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace kf::win32 {
namespace {

FrameStep text(std::string words) {
    FrameStep step;
    step.text = std::move(words);
    return step;
}

FrameStep attribute(Attr value) {
    FrameStep step;
    step.kind = FrameStep::Kind::attribute;
    step.attribute = value;
    return step;
}

FrameStep of_kind(FrameStep::Kind kind, bool visible = true) {
    FrameStep step;
    step.kind = kind;
    step.visible = visible;
    return step;
}

TEST(Frame, KeepsTheOrderAndJoinsWhatCanBeJoined) {
    Frame frame;
    frame.clear();
    frame.attribute(0x4);
    frame.attribute(0xE);  // nothing was written in 0x4
    frame.text("a");
    // The empty text leaves no step and does not part "a" from "b", which come out as one "ab".
    frame.text("");
    frame.text("b");
    frame.attribute(0x7);
    frame.text("c");
    frame.cursor(false);
    frame.text("d");
    EXPECT_EQ(frame.take(),
              (std::vector<FrameStep>{of_kind(FrameStep::Kind::clear), attribute(0xE), text("ab"),
                                      attribute(0x7), text("c"),
                                      of_kind(FrameStep::Kind::cursor, false), text("d")}));
    EXPECT_TRUE(frame.empty());
    EXPECT_TRUE(frame.take().empty());
}

}  // namespace
}  // namespace kf::win32
