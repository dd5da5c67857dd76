#include "shell/play_folder.h"

#include <gtest/gtest.h>

namespace kf {
namespace {

TEST(PlayFolder, ThePlayersDataFolderFollowsTheXdgRules) {
#ifdef _WIN32
    GTEST_SKIP() << "a game on Windows plays where it is unpacked";
#endif
    const struct {
        const char* xdg_data_home;
        const char* home;
        std::filesystem::path folder;
    } cases[] = {
        {"/data", "/home/p", "/data/kingfisher"},
        {nullptr, "/home/p", "/home/p/.local/share/kingfisher"},
        {"", "/home/p", "/home/p/.local/share/kingfisher"},
        {"relative/data", "/home/p", "/home/p/.local/share/kingfisher"},
        {"/data", nullptr, "/data/kingfisher"},
        {nullptr, "", ""},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xdg_data_home ? c.xdg_data_home : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(data_folder(c.xdg_data_home, c.home), c.folder);
    }
}

// The test program lies in the build tree, where the game plays where it
// is started; a folder given on the command line always wins.
TEST(PlayFolder, TheBuildTreesProgramPlaysWhereItStands) {
    EXPECT_FALSE(runs_installed());
    EXPECT_EQ(play_folder({}, Settings{}), std::filesystem::path());
    EXPECT_EQ(play_folder("games/here", Settings{}), std::filesystem::path("games/here"));
}

}  // namespace
}  // namespace kf
