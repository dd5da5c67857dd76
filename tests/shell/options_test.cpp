/*
 * Checks how command-line arguments become an Options value, and what the help and version texts
 * say. A table pairs argument lists, without the program's name, with the action, folder and error
 * that parse_options must return.
 */
#include "shell/options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace kf {
namespace {

using Action = Options::Action;

// Reading stops at the first option that settles the matter: "-hx" is help because h comes before
// the unknown x, while "-xh" fails on x, and "-Vh" gives the version.
TEST(Options, TheCommandLineIsReadAsAPlayerTypesIt) {
    const struct {
        std::vector<std::string_view> arguments;
        Action action;
        // Filled only when the action is play: "-C x --help" leaves it empty.
        std::string folder;
        // Empty unless the action is wrong; it then names the option as typed, without its dashes
        // being changed.
        std::string error;
    } cases[] = {
        {{}, Action::play, "", ""},
        {{"--help"}, Action::help, "", ""},
        {{"-h"}, Action::help, "", ""},
        {{"--version"}, Action::version, "", ""},
        {{"-C", "games/here"}, Action::play, "games/here", ""},
        {{"--dir", "a b"}, Action::play, "a b", ""},
        {{"--dir=x"}, Action::play, "x", ""},
        {{"-Cx"}, Action::play, "x", ""},
        {{"-C", "x", "--help"}, Action::help, "", ""},
        {{"-C"}, Action::wrong, "", "-C needs a folder"},
        {{"--dir="}, Action::wrong, "", "--dir needs a folder"},
        {{"--fast"}, Action::wrong, "", "unknown option --fast"},
        {{"-x"}, Action::wrong, "", "unknown option -x"},
        {{"save.txt"}, Action::wrong, "", "unexpected argument save.txt"},
        // As GNU programs read them: "--" ends the options, short ones
        // bundle, a long one may be cut short while it stays unambiguous.
        {{"--"}, Action::play, "", ""},
        {{"-C", "x", "--", "-h"}, Action::wrong, "", "unexpected argument -h"},
        {{"-hV"}, Action::help, "", ""},
        {{"-Vh"}, Action::version, "", ""},
        {{"--vers"}, Action::version, "", ""},
        {{"--d", "here"}, Action::play, "here", ""},
        {{"--dir"}, Action::wrong, "", "--dir needs a folder"},
        {{"-C", ""}, Action::wrong, "", "-C needs a folder"},
        {{"--help=x"}, Action::wrong, "", "--help takes no value"},
        {{"-hx"}, Action::help, "", ""},
        {{"-xh"}, Action::wrong, "", "unknown option -x"},
        {{"x", "-h"}, Action::wrong, "", "unexpected argument x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const Options options = parse_options(c.arguments);
        EXPECT_EQ(options.action, c.action);
        EXPECT_EQ(options.folder, c.folder);
        EXPECT_EQ(options.error, c.error);
    }
}

TEST(Options, HelpNamesEveryOption) {
    for (const char* option : {"-C", "--dir", "--help", "--version"}) {
        // Searched as plain text, so the options may stand anywhere in the help.
        EXPECT_NE(usage_text().find(option), std::string::npos) << option;
    }
}

// --version says the version of the project's one VERSION file.
TEST(Options, TheVersionIsTheProjectsOwn) {
    // The macro must be a string literal, since it is joined to the rest of the path at compile
    // time.
    std::ifstream file(KF_TEST_SOURCE_DIR "/../VERSION");
    std::string version;
    // getline drops the line end, which is why the expected text adds its own.
    ASSERT_TRUE(std::getline(file, version));
    EXPECT_EQ(version_text(), "kingfisher " + version + "\n");
}

}  // namespace
}  // namespace kf
