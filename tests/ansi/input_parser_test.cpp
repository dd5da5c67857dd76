/*
 * Checks how terminal bytes become key events and replies, at three levels: `parse_input` takes
 * one item off the front and tells how many bytes it used, `parse_all` works through a buffer, and
 * `InputParser` also remembers between reads that the rest of a sequence is to be thrown away. The
 * flag passed to them says whether more bytes may come: with true an unfinished sequence waits,
 * with false it is settled as it stands. Two further functions, which clean typed lines of
 * sequences, are tested with the same kind of case tables.
 */
#include "ansi/input_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/posix/input_reader.h"
#include "backends/posix/keyboard_protocol.h"

namespace kf::posix {
namespace {

namespace other_key = ansi::other_key;

// One input and the key it must give. The name becomes part of the test's name, so it has to be
// made of letters and digits.
struct KeyCase {
    const char* name;
    std::string bytes;
    // Bytes used up, which can be fewer than `bytes` holds: of two ESC bytes the first alone is
    // taken.
    std::size_t length;
    int virtual_key;
    KeyAction action;
    // `ctrl` tells whether Ctrl is held with the key, `modifier` whether the key is itself a
    // modifier. A press of left Ctrl sets both; the release of right Ctrl sets the second alone.
    bool ctrl;
    bool modifier;
};

constexpr auto press = KeyAction::press;
constexpr auto repeat = KeyAction::repeat;
constexpr auto release = KeyAction::release;

// Runs over two tables. In the protocol one, "\x1b[122;6:3u" reads as code 122, "z"; modifiers 6,
// which is 1 plus Shift 1 plus Ctrl 4; and event type 3, a release. The result is 'Z', release,
// with Ctrl. Where the event type is absent, the key counts as pressed.
class KeyBytes : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyBytes, ParseToTheirKey) {
    const KeyCase& c = GetParam();
    // More bytes may follow, yet a complete key must be given at once and not wait for them.
    const Parsed parsed = parse_input(c.bytes, true);
    // The two asserts stop the test here, as the key fields mean something just for a key event.
    ASSERT_EQ(parsed.outcome, Outcome::event);
    ASSERT_EQ(parsed.event.kind, InputKind::key);
    EXPECT_EQ(parsed.length, c.length);
    EXPECT_EQ(parsed.event.key.virtual_key, c.virtual_key);
    EXPECT_EQ(parsed.event.key.action, c.action);
    EXPECT_EQ(parsed.event.key.ctrl, c.ctrl);
    EXPECT_EQ(parsed.event.key.modifier, c.modifier);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Protocol, KeyBytes, testing::Values(
    KeyCase{"LetterPress", "\x1b[97u", 5, 'A', press, false, false},
    KeyCase{"LetterPressWithEventType", "\x1b[97;1:1u", 9, 'A', press, false, false},
    KeyCase{"LetterRepeat", "\x1b[97;1:2u", 9, 'A', repeat, false, false},
    KeyCase{"LetterRelease", "\x1b[97;1:3u", 9, 'A', release, false, false},
    KeyCase{"ShiftedLetterWithAlternates", "\x1b[97:65;2u", 10, 'A', press, false, false},
    KeyCase{"LetterWithText", "\x1b[115;1;115u", 12, 'S', press, false, false},
    KeyCase{"CtrlZ", "\x1b[122;5u", 8, 'Z', press, true, false},
    KeyCase{"CtrlShiftZRelease", "\x1b[122;6:3u", 10, 'Z', release, true, false},
    KeyCase{"CtrlC", "\x1b[99;5u", 7, 'C', press, true, false},
    KeyCase{"DigitRowOne", "\x1b[49u", 5, '1', press, false, false},
    KeyCase{"DigitRowNineRelease", "\x1b[57;1:3u", 9, '9', release, false, false},
    KeyCase{"KeypadZero", "\x1b[57399u", 8, 0x60, press, false, false},
    KeyCase{"KeypadNineRelease", "\x1b[57408;1:3u", 12, 0x69, release, false, false},
    KeyCase{"KeypadEnter", "\x1b[57414u", 8, other_key::enter, press, false, false},
    KeyCase{"LeftCtrlPress", "\x1b[57442;5u", 10, 0x11, press, true, true},
    KeyCase{"RightCtrlRelease", "\x1b[57448;1:3u", 12, 0x11, release, false, true},
    KeyCase{"LeftShift", "\x1b[57441;2u", 10, other_key::unnamed, press, false, true},
    KeyCase{"CapsLock", "\x1b[57358u", 8, other_key::unnamed, press, false, true},
    KeyCase{"Enter", "\x1b[13u", 5, other_key::enter, press, false, false},
    KeyCase{"Escape", "\x1b[27u", 5, other_key::escape, press, false, false},
    KeyCase{"Space", "\x1b[32u", 5, other_key::space, press, false, false},
    KeyCase{"UpRelease", "\x1b[1;1:3A", 8, other_key::up, release, false, false},
    KeyCase{"CtrlLeftRepeat", "\x1b[1;5:2D", 8, other_key::left, repeat, true, false},
    KeyCase{"DeleteRelease", "\x1b[3;1:3~", 8, 0x2E, release, false, false},
    KeyCase{"F5", "\x1b[15~", 5, other_key::unnamed, press, false, false}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Legacy, KeyBytes, testing::Values(
    KeyCase{"SmallLetter", "a", 1, 'A', press, false, false},
    KeyCase{"CapitalLetter", "A", 1, 'A', press, false, false},
    KeyCase{"LastLetter", "z", 1, 'Z', press, false, false},
    KeyCase{"DigitZero", "0", 1, '0', press, false, false},
    KeyCase{"DigitNine", "9", 1, '9', press, false, false},
    KeyCase{"CtrlA", "\x01", 1, 'A', press, true, false},
    KeyCase{"CtrlC", "\x03", 1, 'C', press, true, false},
    KeyCase{"CtrlD", "\x04", 1, 'D', press, true, false},
    KeyCase{"CtrlE", "\x05", 1, 'E', press, true, false},
    KeyCase{"CtrlS", "\x13", 1, 'S', press, true, false},
    KeyCase{"CtrlW", "\x17", 1, 'W', press, true, false},
    KeyCase{"CtrlZ", "\x1a", 1, 'Z', press, true, false},
    KeyCase{"Tab", "\x09", 1, other_key::tab, press, false, false},
    KeyCase{"Enter", "\x0d", 1, other_key::enter, press, false, false},
    KeyCase{"Backspace", "\x7f", 1, other_key::backspace, press, false, false},
    KeyCase{"Sign", "!", 1, other_key::unnamed, press, false, false},
    KeyCase{"KeypadZeroApplicationMode", "\x1bOp", 3, 0x60, press, false, false},
    KeyCase{"KeypadNineApplicationMode", "\x1bOy", 3, 0x69, press, false, false},
    KeyCase{"KeypadMinusApplicationMode", "\x1bOm", 3, 0x6D, press, false, false},
    KeyCase{"KeypadEnterApplicationMode", "\x1bOM", 3, other_key::enter, press, false, false},
    KeyCase{"CursorKeyMode", "\x1bOA", 3, other_key::up, press, false, false},
    KeyCase{"PlainArrow", "\x1b[B", 3, other_key::down, press, false, false},
    KeyCase{"AltLetter", "\x1bx", 2, 'X', press, false, false},
    KeyCase{"EscapeBeforeEscape", "\x1b\x1b", 1, other_key::escape, press, false, false},
    KeyCase{"InputMethodCharacter", "\xe7\xbf\xa0", 3, other_key::unnamed, press, false, false}),
    [](const auto& info) { return info.param.name; });
// clang-format on

TEST(Replies, AreToldApartFromKeys) {
    // The "?" after the bracket marks a reply, and the last byte gives its kind: "u" for the
    // keyboard flags, "c" for the device attributes. The number of fields is open, from none in
    // "\x1b[?c" to fourteen in the longest row, unlike a key's, where five are too many.
    const struct {
        std::string bytes;
        InputKind kind;
    } cases[] = {
        {"\x1b[?0u", InputKind::keyboard_flags_reply},
        {"\x1b[?11u", InputKind::keyboard_flags_reply},
        {"\x1b[?62;22c", InputKind::device_attributes_reply},
        {"\x1b[?1;2c", InputKind::device_attributes_reply},
        {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", InputKind::device_attributes_reply},
        {"\x1b[?65;1;4;6;7;12;18;21;22;28;29;32;42;52c", InputKind::device_attributes_reply},
        {"\x1b[?c", InputKind::device_attributes_reply},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse_input(c.bytes, true);
        // The message leaves out the first byte, ESC, so that a failure printed on a terminal is
        // not acted on as a sequence.
        EXPECT_EQ(parsed.outcome, Outcome::event) << c.bytes.substr(1);
        EXPECT_EQ(parsed.event.kind, c.kind) << c.bytes.substr(1);
        // The whole reply must be used up, or its tail would be read as typed keys.
        EXPECT_EQ(parsed.length, c.bytes.size()) << c.bytes.substr(1);
    }
}

TEST(Replies, ThatCameLateAreTakenOutOfATypedLineWhichThenIsDrawnAgain) {
    // An answer is cut out wherever it stands in the line, several in a row included, and the text
    // around it closes up. A sequence with another last byte stays, and so does an unfinished one.
    const struct {
        std::string typed, kept;
    } lines[] = {
        {"\x1b[?0u\x1b[?62;cA0000 1", "A0000 1"},
        {"A0\x1b[?62;22;52c000", "A0000"},
        {"\x1b[?1;2c", ""},
        {"\x1b[?12x A0000", "\x1b[?12x A0000"},  // no answer of the probe: kept
        {"\x1b[?", "\x1b[?"},
        {"plain", "plain"},
    };
    for (const auto& line : lines) {
        // The function edits its argument in place, so it gets a copy and the typed line stays for
        // the comparison.
        std::string typed = line.typed;
        const bool dropped = drop_late_probe_answers(typed);
        // The result must be true exactly when something was removed, since it tells the caller
        // that the line has to be drawn again.
        EXPECT_EQ(dropped, line.kept != line.typed) << line.typed;
        EXPECT_EQ(typed, line.kept) << line.typed;
    }
}

TEST(Garbage, IsDroppedAsFarAsItGoes) {
    // `dropped` is how far the garbage reaches, and what lies after it must survive. In
    // "\x1b[12\x07" the first 4 bytes go and the control byte stays; in "\xe7z" 1 byte goes and
    // "z" can still be read as a key; after "\x1bO" a new ESC starts the next sequence, so 2 go.
    const struct {
        const char* name;
        std::string bytes;
        std::size_t dropped;
    } cases[] = {
        {"unknown event type", "\x1b[97;1:9u", 9},
        {"too many fields for a key", "\x1b[1;2;3;4;5u", 12},
        {"a private sequence with a sign", "\x1b[?6>c", 6},
        {"number too large", "\x1b[99999999999u", 14},
        {"intermediate byte", "\x1b[12$x", 6},
        {"cursor report never asked for", "\x1b[3;1R", 6},
        {"unknown final", "\x1b[5n", 4},
        {"private other than the replies", "\x1b[?25h", 6},
        {"cut by a control byte", "\x1b[12\x07", 4},
        {"stray continuation byte", "\x80", 1},
        {"broken character", "\xe7z", 1},
        {"unknown SS3 final", "\x1bOz", 3},
        {"SS3 cut by the next sequence", "\x1bO\x1b[?1c", 2},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse_input(c.bytes, true);
        // Although more input may come, these are beyond completing, so waiting for more would be
        // wrong.
        EXPECT_EQ(parsed.outcome, Outcome::drop) << c.name;
        EXPECT_EQ(parsed.length, c.dropped) << c.name;
    }
}

TEST(Unfinished, WaitsForMoreOrEndsAsWhatItHas) {
    // Beginnings of sequences and of a character, each parsed twice: first while more may come,
    // then when nothing more will. `at_end` is the outcome of the second.
    const struct {
        std::string bytes;
        Outcome at_end;
    } cases[] = {
        {"\x1b", Outcome::event},  // a lone ESC is the Escape key
        {"\x1b[", Outcome::drop}, {"\x1b[97;5", Outcome::drop}, {"\x1b[97;5:", Outcome::drop},
        {"\x1bO", Outcome::drop}, {"\xe7\xbf", Outcome::drop},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_input(c.bytes, true).outcome, Outcome::need_more) << c.bytes.substr(1);
        const Parsed last = parse_input(c.bytes, false);
        EXPECT_EQ(last.outcome, c.at_end) << c.bytes.substr(1);
        // Once settled, no byte may stay behind, or the buffer would never empty.
        EXPECT_EQ(last.length, c.bytes.size()) << c.bytes.substr(1);
    }
    // The table compares outcomes alone, so the key that a lone ESC gives is checked here.
    EXPECT_EQ(parse_input("\x1b", false).event.key.virtual_key, other_key::escape);
}

// The part of an event that the stream tests compare. The defaulted comparison lets whole vectors
// of it be checked with one EXPECT_EQ.
struct Seen {
    InputKind kind;
    int virtual_key;
    KeyAction action;
    bool ctrl;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> seen(const std::vector<InputEvent>& events) {
    std::vector<Seen> result;
    for (const InputEvent& e : events) {
        result.push_back({e.kind, e.key.virtual_key, e.key.action, e.key.ctrl});
    }
    return result;
}

TEST(SplitReads, GiveTheSameEventsAsOneRead) {
    // Ten items of different forms: protocol keys with press, repeat and release, a plain letter,
    // a control byte, an SS3 key, both kinds of reply and a three-byte character. Cuts therefore
    // fall inside each of the longer forms.
    const std::string stream =
        "\x1b[57442;5u\x1b[122;5u\x1b[122;5:3uw\x1a\x1bOp\x1b[?11u\xe7\xbf\xa0\x1b[57;1:2u\x1b[?1;"
        "2c";
    // `parse_all` removes what it has parsed from the string, so the stream itself is kept apart
    // for the cuts.
    std::string whole = stream;
    const std::vector<Seen> expected = seen(parse_all(whole, true));
    // Were something left over, `expected` would lack the end of the stream and the comparisons
    // below would prove little.
    ASSERT_TRUE(whole.empty());
    // Tries each place that leaves at least one byte on both sides.
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        std::string buffer = stream.substr(0, cut);
        std::vector<InputEvent> events = parse_all(buffer, true);
        // The second read goes behind whatever the first left unfinished, as in a real input
        // buffer.
        buffer += stream.substr(cut);
        const std::vector<InputEvent> rest = parse_all(buffer, true);
        events.insert(events.end(), rest.begin(), rest.end());
        EXPECT_EQ(seen(events), expected) << "cut after byte " << cut;
        EXPECT_TRUE(buffer.empty()) << "cut after byte " << cut;
    }
}

TEST(SplitReads, KeepTheUnfinishedTail) {
    std::string buffer = "ab\x1b[12";
    // "a" and "b" are the two events; the open sequence gives none and must stay byte for byte,
    // for its rest to be joined to it.
    EXPECT_EQ(parse_all(buffer, true).size(), 2u);
    EXPECT_EQ(buffer, "\x1b[12");
}

// The events a stream parser gives for the reads, one by one.
std::vector<Seen> parsed_reads(const std::vector<std::string>& reads, std::string& held) {
    // One parser serves all the reads, because its memory of a sequence being dropped has to last
    // from one to the next. `held` belongs to the caller, who can then check what was left in it.
    InputParser parser;
    std::vector<InputEvent> events;
    for (const std::string& read : reads) {
        held += read;
        parser.parse(held, true, events);
    }
    return seen(events);
}

TEST(LongSequences, AreDroppedWholeTheirRestIncludedHoweverTheReadsCutThem) {
    // Three times the limit, so that the sequence is too long however it is cut.
    const std::string digits(3 * ansi::longest_sequence, '1');
    const std::string long_key = "\x1b[" + digits + "u";
    const std::string long_answer = "\x1b[?" + digits + ";28c";
    // The letters around the sequence are the probes: a digit leaking out would add a key between
    // them, and dropping too much would lose the "B".
    const std::vector<Seen> a_then_b = {{InputKind::key, 'A', press, false},
                                        {InputKind::key, 'B', press, false}};
    for (const std::string& sequence : {long_key, long_answer}) {
        const std::string stream = "a" + sequence + "b";
        // Steps through the stream 37 bytes at a time, beginning with a cut right after the "a".
        for (std::size_t cut = 1; cut < stream.size(); cut += 37) {
            std::string held;
            EXPECT_EQ(parsed_reads({stream.substr(0, cut), stream.substr(cut)}, held), a_then_b)
                << sequence.substr(1, 3) << " cut after " << cut;
            EXPECT_TRUE(held.empty());
        }
    }
}

TEST(LongSequences, ThatNeverEndHoldNoMoreThanTheLongestWhileTheyComeAndGiveNoKeys) {
    InputParser parser;
    std::string held = "\x1b[";
    std::vector<InputEvent> events;
    for (int read = 0; read < 2000; ++read) {
        // Digits and semicolons are both parameter bytes, so none of these 2000 reads, about a
        // million bytes in all, ends the sequence.
        held += std::string(512, read % 2 == 0 ? '7' : ';');
        parser.parse(held, true, events);
        // Checked after each read and not just at the end, since the bound has to hold while the
        // bytes arrive.
        ASSERT_LE(held.size(), ansi::longest_sequence) << "read " << read;
    }
    // "~" at last ends the sequence and "x" is a key after it. One event in total shows that
    // nothing before it was taken as typed.
    held += "~x";
    parser.parse(held, true, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key.virtual_key, 'X');
}

TEST(CutAnswers, GivenUpAfterTheWaitHaveTheirLaterRestDroppedNotTakenAsKeys) {
    // `first` arrives and is given up, then `rest` comes late, and `keys` is what may count as
    // typed. In the first row ";6;9;15c" still belongs to the answer and goes, while the "1" after
    // it is a key. In the third a new ESC ends the dropping, so the second answer is read by
    // itself and "z" is typed.
    const struct {
        std::string first, rest;
        std::vector<Seen> keys;
    } cases[] = {
        {"\x1b[?64;1;2", ";6;9;15c1", {{InputKind::key, '1', press, false}}},
        {"\x1b[?", "64c", {}},
        {"\x1b[?64", "\x1b[?1;2cz", {{InputKind::key, 'Z', press, false}}},
        // A key's sequence cut off is no answer: what follows is typed.
        {"\x1b[1;5", "c", {{InputKind::key, 'C', press, false}}},
    };
    for (const auto& c : cases) {
        InputParser parser;
        std::vector<InputEvent> events;
        std::string held = c.first;
        parser.parse(held, true, events);
        parser.parse(held, false, events);  // the wait for its rest is over
        // Giving up empties the buffer, so what is known of the cut answer is now in the parser
        // alone. A fresh parser here would take the rest as keys.
        EXPECT_TRUE(held.empty());
        held = c.rest;
        parser.parse(held, true, events);
        // A complete answer gives an event too, and the cases list keys alone.
        std::erase_if(events, [](const InputEvent& e) { return e.kind != InputKind::key; });
        EXPECT_EQ(seen(events), c.keys) << c.first.substr(1) << c.rest;
    }
}

TEST(UnreadBytes, GoToATypedLineWithoutTheirControlSequences) {
    // Replies, arrows and key releases vanish from between the characters, and so does a sequence
    // of twice the longest length. DEL, a control byte and ESC with a letter are not such
    // sequences and stay, as does an unfinished one at the end.
    const struct {
        std::string held, text;
    } cases[] = {
        {"A0\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c000\r", "A0000\r"},
        {"\x1b[?0u1\x1b[A2\x1bOB3\x1b[97;1:3u", "123"},
        {"go\x1b[" + std::string(2 * ansi::longest_sequence, '1') + "u on", "go on"},
        {"12\x1b[?62;2", "12\x1b[?62;2"},  // its rest may still come, and with it the whole
        {"\x7f\x03\x1bx", "\x7f\x03\x1bx"},
    };
    for (const auto& c : cases) {
        // Changed in place, hence the copy; `c.held` is still needed for the message.
        std::string held = c.held;
        drop_sequences(held);
        EXPECT_EQ(held, c.text) << c.held;
    }
}

}  // namespace
}  // namespace kf::posix
