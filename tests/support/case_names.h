// Names for the cases of a table of tests, as the test log shows them.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace kf::test {

// A case named by its printed form (its PrintTo). The marks of a route
// become words, ^ Ctrl and [ Chord (keys held together), and so does the
// sign of a negative number, Minus; each run of other characters a test name
// cannot hold becomes one underscore: "difficulty 3 entry 164" is
// difficulty_3_entry_164, "[^D]A" Chord_CtrlD_A. A word before it says what a
// bare number is: PrintedName{"difficulty"} names the case 3 difficulty_3.
struct PrintedName {
    const char* word = nullptr;

    static bool is_alnum(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; }

    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name = word ? std::string(word) + "_" : std::string();
        const auto separate = [&name] {
            if (!name.empty() && name.back() != '_') name += '_';
        };
        const std::string printed = ::testing::PrintToString(info.param);
        for (std::size_t at = 0; at < printed.size(); ++at) {
            const char ch = printed[at];
            if (is_alnum(ch)) {
                name += ch;
            } else if (ch == '^') {
                name += "Ctrl";
            } else if (ch == '-' && (at == 0 || !is_alnum(printed[at - 1])) &&
                       at + 1 < printed.size() &&
                       std::isdigit(static_cast<unsigned char>(printed[at + 1]))) {
                name += "Minus";
            } else if (ch == '[') {
                separate();
                name += "Chord_";
            } else {
                separate();
            }
        }
        while (!name.empty() && name.back() == '_') name.pop_back();
        return name.empty() ? std::to_string(info.index) : name;
    }
};

// A row of a table named by its own `name` (a const char* or a string), for
// the tables whose rows say what they are:
//   INSTANTIATE_TEST_SUITE_P(Rules, Level2Stop, ::testing::ValuesIn(stops), test::RowName{});
struct RowName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace kf::test
