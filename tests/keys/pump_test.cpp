// The pump's key wait and chord window, the same for every source: keys a
// person presses together (0, 20, 40 ms apart) act in one turn wherever a
// release can be told, from key events or from a sampled state; a key
// pressed after the window is the next turn.
#include "keys/pump.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kf::keys {
namespace {

const Clock::time_point start = Clock::time_point{} + std::chrono::hours(1);

// Keys going down and up at times on a virtual clock, as one of three kinds
// of source reports them: key events with releases; characters alone; or
// characters with the held state sampled by the pump (an X server).
class Timeline : public Source {
  public:
    enum class Kind { events, characters, sampled };
    explicit Timeline(Kind kind) : kind_(kind) {}

    // The key goes down at `down_ms` and up at `up_ms`.
    void hold(int code, int down_ms, int up_ms) { holds_.push_back({code, down_ms, up_ms}); }

    Clock::time_point now() override { return now_; }

    bool read(std::optional<Clock::time_point> until, Waiting,
              std::vector<Stamped>& keys) override {
        const std::optional<Clock::time_point> next = next_change();
        if (!next && !until) return false;
        const Clock::time_point to = until && (!next || *until < *next) ? *until : *next;
        now_ = std::max(now_, to);
        const auto all = changes();
        for (; changes_done_ < all.size() && all[changes_done_].first <= now_; ++changes_done_) {
            const auto& [at, key] = all[changes_done_];
            if (kind_ == Kind::events || key.action == KeyAction::press) keys.push_back({key, at});
        }
        return true;
    }

    Sampled sample() override {
        if (kind_ != Kind::sampled) return {};
        KeySet down;
        for (const Hold& hold : holds_) {
            if (at(hold.down_ms) <= now_ && now_ < at(hold.up_ms)) down.set(hold.code);
        }
        return {Sampled::Kind::whole, down};
    }

  private:
    struct Hold {
        int code, down_ms, up_ms;
    };
    static Clock::time_point at(int ms) { return start + Millis(ms); }

    std::vector<std::pair<Clock::time_point, KeyEvent>> changes() const {
        std::vector<std::pair<Clock::time_point, KeyEvent>> all;
        for (const Hold& hold : holds_) {
            for (const auto& [ms, action] : {std::pair{hold.down_ms, KeyAction::press},
                                             std::pair{hold.up_ms, KeyAction::release}}) {
                KeyEvent key;
                key.virtual_key = hold.code;
                key.action = action;
                key.exact = kind_ == Kind::events;
                all.emplace_back(at(ms), key);
            }
        }
        std::stable_sort(all.begin(), all.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        return all;
    }
    std::optional<Clock::time_point> next_change() const {
        const auto all = changes();
        if (changes_done_ >= all.size()) return std::nullopt;
        return all[changes_done_].first;
    }

    Kind kind_;
    std::vector<Hold> holds_;
    std::size_t changes_done_ = 0;
    Clock::time_point now_ = start;
};

// The turns the waits make of D pressed, then S `apart` ms later, both held
// 120 ms: the keys each turn's tests see.
std::vector<std::string> turns(Timeline::Kind kind, int apart) {
    Timeline source(kind);
    source.hold('D', 0, 120);
    source.hold('S', apart, apart + 120);
    Keyboard keyboard(kind == Timeline::Kind::events ? Reports::releases : Reports::characters);
    Pump pump(source, keyboard);
    std::vector<std::string> seen;
    try {
        for (;;) {
            pump.wait_key();
            std::string keys;
            for (char key : std::string("DS")) {
                if (pump.key_down(key)) keys += key;
            }
            seen.push_back(keys);
        }
    } catch (const GameEnd&) {
    }
    return seen;
}

TEST(ChordWindow, KeysPressedTogetherMakeOneTurnWhereAReleaseCanBeTold) {
    using Kind = Timeline::Kind;
    using Turns = std::vector<std::string>;
    const struct {
        Kind kind;
        int apart;
        Turns turns;
    } cases[] = {
        {Kind::events, 0, {"DS"}},         {Kind::events, 20, {"DS"}},
        {Kind::events, 40, {"DS"}},        {Kind::events, 80, {"D", "S"}},
        {Kind::sampled, 0, {"DS"}},        {Kind::sampled, 20, {"DS"}},
        {Kind::sampled, 40, {"DS"}},       {Kind::sampled, 80, {"D", "S"}},
        {Kind::characters, 0, {"D", "S"}}, {Kind::characters, 40, {"D", "S"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(turns(c.kind, c.apart), c.turns)
            << static_cast<int>(c.kind) << ", " << c.apart << " ms apart";
    }
}

// A tap shorter than the window ends it early, from events or a sample.
TEST(ChordWindow, AReleaseClosesItEarly) {
    for (const Timeline::Kind kind : {Timeline::Kind::events, Timeline::Kind::sampled}) {
        Timeline source(kind);
        source.hold('D', 0, 10);
        Keyboard keyboard(kind == Timeline::Kind::events ? Reports::releases : Reports::characters);
        Pump pump(source, keyboard);
        pump.wait_key();
        EXPECT_LE(source.now() - start, Millis(10) + Pump::sample_step);
        EXPECT_TRUE(pump.key_down('D')) << "the tap counts for its turn";
    }
}

}  // namespace
}  // namespace kf::keys
