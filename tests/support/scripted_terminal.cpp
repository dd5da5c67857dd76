/*
 * Plays a script of presses and typed lines on a virtual clock and draws what is written into a
 * grid of cells. Key calls go to pump_, whose source is this object: read moves now_, applies the
 * timed changes that are due or starts the next press, and hands over the events that feed
 * gathered in arrived_. The state shared along that path is held_, the keys down now, and
 * changes_, the held sets still to come. Output takes a second path, from write into both runs_,
 * the whole history, and rows_, the present screen, which clear starts afresh.
 */
#include "support/scripted_terminal.h"

#include <algorithm>

#include "text/text.h"
#include "ui/typed_input.h"

namespace kf::test {

// A code outside 0 to 255 makes the bitset throw std::out_of_range.
Keys::Keys(std::initializer_list<int> codes) {
    for (int code : codes) bits_.set(static_cast<std::size_t>(code));
}

// Apart from "^", a character's own value is its key code, so letters must be capitals: "W" sets
// 87, while "w" would set 119, another key.
Keys Keys::of(std::string_view spelled) {
    Keys keys;
    for (char ch : spelled) {
        keys.bits_.set(ch == '^' ? vk::control : static_cast<unsigned char>(ch));
    }
    return keys;
}

Keys Keys::operator|(const Keys& other) const {
    Keys both = *this;
    both.bits_ |= other.bits_;
    return both;
}

Keys Keys::without(const Keys& other) const {
    Keys rest = *this;
    rest.bits_ &= ~other.bits_;
    return rest;
}

namespace {

// Of keys that went down together, the one a terminal repeats: the highest
// code, for want of knowing which came last.
int newest_of(const Keys& keys) {
    // For D (68) and S (83) pressed together this gives S. Code 0 doubles as the answer for an
    // empty set.
    for (int code = 255; code > 0; --code) {
        if (keys.has(code)) return code;
    }
    return 0;
}

}  // namespace

// The clock starts an hour past its zero, so a default time_point lies before every time of the
// script.
ScriptedTerminal::ScriptedTerminal() : start_(Clock::time_point{} + std::chrono::hours(1)) {
    now_ = start_;
    rows_.emplace_back(width);
}

ScriptedTerminal::~ScriptedTerminal() {
    forget_typed_words(*this);
}

ScriptedTerminal& ScriptedTerminal::press(std::string_view spelled,
                                          std::vector<std::pair<Millis, Keys>> then) {
    return press(Press{Keys::of(spelled), std::move(then)});
}

ScriptedTerminal& ScriptedTerminal::press(Press press) {
    presses_.push_back(std::move(press));
    return *this;
}

ScriptedTerminal& ScriptedTerminal::type(std::string line) {
    typed_.push_back(std::move(line));
    return *this;
}

void ScriptedTerminal::set_attribute(Attr attribute) {
    attribute_ = attribute;
}

// Text joins the last run when the attribute is unchanged, so two writes of "a" and "b" in one
// colour make the single run "ab".
void ScriptedTerminal::write(std::string_view text) {
    if (text.empty()) return;
    // The size check keeps text written after a clear out of a run from before it; otherwise
    // runs_since_clear would miss that text.
    if (runs_.size() > runs_at_clear_ && runs_.back().attribute == attribute_) {
        runs_.back().text.append(text);
    } else {
        runs_.push_back(ColourRun{attribute_, std::string(text)});
    }
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = text::char_length(text, at);
        put_character(text.substr(at, length));
        at += length;
    }
}

// Wrapping waits for the next character: after 120 narrow ones column_ is 120 and row_ is
// unchanged, so a line feed then goes down one row, not two.
void ScriptedTerminal::put_character(std::string_view character) {
    if (character == "\n") {
        ++row_;
        column_ = 0;
    } else if (character == "\r") {
        column_ = 0;
    } else {
        const int span = text::columns(character);
        // A wide character is not split over two rows: at column 119 it needs 121 columns and goes
        // to the next row.
        if (column_ + span > width) {
            ++row_;
            column_ = 0;
        }
        while (static_cast<int>(rows_.size()) <= row_) rows_.emplace_back(width);
        rows_[row_][column_] = Cell{std::string(character), attribute_};
        // The right half holds no glyph, so a row's joined text has the character once while the
        // cells still count its two columns.
        if (span == 2) rows_[row_][column_ + 1] = Cell{"", attribute_};
        column_ += span;
    }
    while (static_cast<int>(rows_.size()) <= row_) rows_.emplace_back(width);
}

void ScriptedTerminal::clear() {
    // The screen is kept before the clock moves, so cleared_at is when the clear began, not when a
    // slow one ended.
    if (keeping_) kept_.push_back(KeptScreen{now_, rows_});
    now_ += clear_takes_;
    rows_.assign(1, std::vector<Cell>(width));
    row_ = column_ = 0;
    ++clears_;
    // runs_ itself stays whole for output(); this index marks where the text of the new screen
    // begins.
    runs_at_clear_ = runs_.size();
}

void ScriptedTerminal::set_chord_window(Millis window) {
    keyboard_ =
        keys::Keyboard(releases_ ? keys::Reports::releases : keys::Reports::characters, window);
}

// Builds a new keyboard with the default chord window, so a test that wants another window calls
// set_chord_window after this.
void ScriptedTerminal::without_releases() {
    releases_ = false;
    keyboard_ = keys::Keyboard(keys::Reports::characters);
}

void ScriptedTerminal::wait_key() {
    pump_.wait_key();
}

// Without a time: the script's next key-down, at once or at the change that
// brings it. With one: the changes due by then, a wait's stopping at the
// first that brings events.
bool ScriptedTerminal::read(std::optional<Clock::time_point> until, keys::Waiting why,
                            std::vector<keys::Stamped>& keys) {
    // A change at 30 ms with `until` at 50 ms stops a wait for keys at 30 ms; other reads go on to
    // 50 ms and apply it on the way.
    if (!until) {
        next_key_down();
    } else if (why == keys::Waiting::for_keys && !changes_.empty() &&
               changes_.front().first < *until) {
        // The clock may already be past the change, after a slow clear or a stall; max keeps it
        // from going back.
        now_ = std::max(now_, changes_.front().first);
        apply_due_changes();
    } else {
        now_ = std::max(now_, *until);
        apply_due_changes();
    }
    keys.insert(keys.end(), arrived_.begin(), arrived_.end());
    arrived_.clear();
    return true;
}

// Time goes on to the script's next change of the held set, when a key goes
// down in one of them; or else the script's next press goes down now.
void ScriptedTerminal::next_key_down() {
    // Changes that only let keys go do not count, so a script with nothing but releases left moves
    // on to its next press.
    if (!key_down_to_come()) {
        start_next_press();
        return;
    }
    now_ = std::max(now_, changes_.front().first);
    apply_due_changes();
}

// Compares each coming held set with the one before it, not with held_ alone: with D held, a
// release and then D again is a key-down to come.
bool ScriptedTerminal::key_down_to_come() const {
    Keys held = held_;
    for (const auto& [at, keys] : changes_) {
        for (int code = 0; code < 256; ++code) {
            if (code != vk::control && keys.has(code) && !held.has(code)) return true;
        }
        held = keys;
    }
    return false;
}

// Changes of the previous press that are still to come are dropped here, and its auto-repeat ends
// with them.
void ScriptedTerminal::start_next_press() {
    if (presses_.empty()) throw ScriptExhausted{};
    Press next = std::move(presses_.front());
    presses_.pop_front();
    changes_.clear();
    next_repeat_.reset();
    // Taken before apply overwrites held_: apply feeds nothing for a key held both before and now,
    // so the loop below needs the old set to find it.
    const Keys before = held_;
    apply(now_, next.held);
    // Times count from this key-down: pressed at 1000 ms, a change after 200 ms falls at 1200 ms.
    for (const auto& [after, keys] : next.then) changes_.emplace_back(now_ + after, keys);
    bool ends_wait = false;
    for (int code = 0; code < 256; ++code) {
        if (code == vk::control || !next.held.has(code)) continue;
        ends_wait = true;
        // A key held on from before is pressed anew: let go and down again at
        // once.
        if (before.has(code)) {
            feed(KeyAction::release, code, next.held.has(vk::control), now_);
            feed(KeyAction::press, code, next.held.has(vk::control), now_);
        }
    }
    // Ctrl pressed first: the key that goes down after it ends the wait.
    if (ends_wait || (next.held.has(vk::control) && key_down_to_come())) return;
    // The tap goes down and up at one moment and does not enter held_, so later changes neither
    // release nor repeat it.
    feed(KeyAction::press, unnamed_key, next.held.has(vk::control), now_);
    feed(KeyAction::release, unnamed_key, next.held.has(vk::control), now_);
}

// The held set changes to `held` at `at`: releases first, then key-downs.
void ScriptedTerminal::apply(Clock::time_point at, const Keys& held) {
    const bool ctrl_before = held_.has(vk::control);
    const bool ctrl = held.has(vk::control);
    for (int code = 0; code < 256; ++code) {
        if (code != vk::control && held_.has(code) && !held.has(code)) {
            // A release counts as made with Ctrl only if Ctrl stays down through the change:
            // letting go of "^Z" whole releases Z without Ctrl, then Ctrl.
            feed(KeyAction::release, code, ctrl && ctrl_before, at);
        }
    }
    if (ctrl_before && !ctrl) feed(KeyAction::release, vk::control, false, at);
    // Ctrl goes down ahead of the other keys, so that "^Z" arrives as Ctrl and then Z with Ctrl.
    if (ctrl && !ctrl_before) feed(KeyAction::press, vk::control, true, at);
    for (int code = 0; code < 256; ++code) {
        if (code != vk::control && held.has(code) && !held_.has(code)) {
            feed(KeyAction::press, code, ctrl, at);
        }
    }
    held_ = held;
}

// With releases the key event itself; without them, the character a
// terminal sends for a key going down, and nothing for one going up.
void ScriptedTerminal::feed(KeyAction action, int code, bool ctrl, Clock::time_point at) {
    KeyEvent key;
    key.action = action;
    key.virtual_key = code;
    key.ctrl = ctrl;
    key.exact = releases_;
    if (code == vk::control) {
        if (!releases_) return;
        key.modifier = true;
        key.ctrl_key = CtrlKey::left;
    }
    // Ctrl alone and releases send no character, and a repeat looks just like a press.
    if (!releases_ && action == KeyAction::release) return;
    if (!releases_) key.action = KeyAction::press;
    arrived_.push_back(keys::Stamped{key, at});
}

void ScriptedTerminal::apply_due_changes() {
    while (!changes_.empty() && changes_.front().first <= now_) {
        const auto [at, keys] = changes_.front();
        changes_.pop_front();
        // Repeats due before the change are fed first, with the old held set, so that events stay
        // in time order.
        repeat_until(at);
        // Must be worked out before apply, which makes held_ equal to `keys` and would leave
        // nothing newly pressed.
        const Keys pressed = keys.without(held_).without(Keys{vk::control});
        apply(at, keys);
        if (!pressed.empty()) {
            repeating_ = newest_of(pressed);
            // A key pressed at 100 ms first repeats at 600 ms, then at 633 ms. Letting go of some
            // other key leaves this running.
            next_repeat_ = at + repeat_delay;
        } else if (!keys.has(repeating_)) {
            next_repeat_.reset();
        }
    }
    repeat_until(now_);
}

// The key a change pressed last repeats while it stays down.
void ScriptedTerminal::repeat_until(Clock::time_point until) {
    for (; next_repeat_ && *next_repeat_ <= until; *next_repeat_ += repeat_period) {
        feed(KeyAction::repeat, repeating_, held_.has(vk::control), *next_repeat_);
    }
}

void ScriptedTerminal::forget_presses() {
    pump_.forget_presses();
    // With releases, the keys held now repeat no presses any more.
    if (releases_) next_repeat_.reset();
}

bool ScriptedTerminal::key_down(int virtual_key) {
    return pump_.key_down(virtual_key);
}

void ScriptedTerminal::sleep_until(Clock::time_point deadline) {
    const Clock::time_point until = std::max(deadline, now_);
    // Only the time asked for is recorded, 0 ms for a deadline already past; a stall does not show
    // in total_slept.
    sleeps_.push_back(std::chrono::duration_cast<Millis>(until - now_));
    if (on_sleep) on_sleep(sleeps_.back());
    pump_.sleep_until(until);
    // The stall is taken after on_sleep and the pump have run, so one set from within on_sleep
    // still lengthens this sleep. The exchange uses it up.
    now_ = until + std::exchange(stall_, Millis(0));
    away_ = away_ || std::exchange(stall_away_, false);
}

Millis ScriptedTerminal::total_slept() const {
    Millis total{0};
    for (Millis slept : sleeps_) total += slept;
    return total;
}

std::optional<std::string> ScriptedTerminal::read_line() {
    if (typed_.empty()) return std::nullopt;
    std::string line = std::move(typed_.front());
    typed_.pop_front();
    write(line);  // the console echoes what the player types
    write("\n");
    return line;
}

void ScriptedTerminal::message_box(std::string_view text, std::string_view caption) {
    notices_.emplace_back(std::string(text), std::string(caption));
}

bool ScriptedTerminal::fetch(const std::string& address, const std::string& file) {
    // Each address is recorded, even when no on_fetch is set and the fetch fails.
    fetched.push_back(address);
    return on_fetch ? on_fetch(address, file) : false;
}

std::vector<std::string> lines_of(const Rows& rows) {
    std::vector<std::string> result;
    for (const auto& cells : rows) {
        std::string line;
        for (const Cell& cell : cells) line += cell.glyph;
        // For a blank row the search gives npos, and npos + 1 is 0, so the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        result.push_back(std::move(line));
    }
    while (!result.empty() && result.back().empty()) result.pop_back();
    return result;
}

Cell cell_of(const Rows& rows, int row, int column) {
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0 ||
        column >= ScriptedTerminal::width) {
        return {};
    }
    return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

std::vector<std::string> ScriptedTerminal::lines() const {
    return lines_of(rows_);
}

std::string ScriptedTerminal::screen() const {
    std::string joined;
    for (const std::string& line : lines()) joined += line + "\n";
    return joined;
}

// Searches the rows joined by line breaks, without their trailing blanks: a needle with "\n" can
// match across rows, one that ends in blanks at a row's end does not.
bool ScriptedTerminal::shows(std::string_view needle) const {
    return screen().find(needle) != std::string::npos;
}

Cell ScriptedTerminal::cell_at(int row, int column) const {
    return cell_of(rows_, row, column);
}

std::optional<Attr> ScriptedTerminal::attribute_of(std::string_view needle) const {
    for (const auto& cells : rows_) {
        // Search the row's glyphs, keeping the cell each byte came from.
        std::string line;
        std::vector<std::size_t> cell_of_byte;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            line += cells[i].glyph;
            // Gives every byte this glyph added the cell's index; a three-byte glyph in cell 4
            // adds three 4s. The empty right half of a wide character adds none.
            cell_of_byte.resize(line.size(), i);
        }
        const std::size_t found = line.find(needle);
        if (found == std::string::npos) continue;
        const std::size_t first = cell_of_byte[found];
        const std::size_t last = cell_of_byte[found + needle.size() - 1];
        const Attr attribute = cells[first].attribute;
        for (std::size_t i = first; i <= last; ++i) {
            if (cells[i].attribute != attribute) return std::nullopt;
        }
        // The first row with the needle decides; later rows are not looked at.
        return attribute;
    }
    return std::nullopt;
}

std::string ScriptedTerminal::output() const {
    std::string all;
    for (const ColourRun& run : runs_) all += run.text;
    return all;
}

std::vector<ColourRun> ScriptedTerminal::runs_since_clear() const {
    return {runs_.begin() + static_cast<std::ptrdiff_t>(runs_at_clear_), runs_.end()};
}

// Keeps empty lines, unlike the version for Rows: "a\n" gives "a" and "", and an empty text gives
// one empty line.
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string_view::npos; from = end + 1) {
        lines.emplace_back(text.substr(from, end - from));
    }
    lines.emplace_back(text.substr(from));
    return lines;
}

}  // namespace kf::test
