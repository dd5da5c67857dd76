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

// Without HOME the account's home stands in; without either an installed
// game has no folder of the player's, and so none to play in.
TEST(PlayFolder, AnInstalledGameWithoutHomeTakesTheAccountsOrNone) {
#ifdef _WIN32
    GTEST_SKIP() << "a game on Windows plays where it is unpacked";
#endif
    const struct {
        const char* xdg_data_home;
        const char* home;
        std::filesystem::path account_home;
        std::optional<std::filesystem::path> folder;
    } cases[] = {
        {nullptr, "/home/p", "/home/account", "/home/p/.local/share/kingfisher"},
        {nullptr, nullptr, "/home/account", "/home/account/.local/share/kingfisher"},
        {nullptr, "", "/home/account", "/home/account/.local/share/kingfisher"},
        {"/data", nullptr, "", "/data/kingfisher"},
        {nullptr, nullptr, "", std::nullopt},
        {"relative", "", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.home ? c.home : "(unset)") + " " + c.account_home.string());
        EXPECT_EQ(installed_play_folder(c.xdg_data_home, c.home, c.account_home), c.folder);
    }
}

// The test program lies in the build tree, where the game plays where it
// is started; a folder given on the command line always wins.
TEST(PlayFolder, TheBuildTreesProgramPlaysWhereItStands) {
    EXPECT_FALSE(runs_installed());
    EXPECT_EQ(play_folder({}, Settings{}), std::optional(std::filesystem::path()));
    EXPECT_EQ(play_folder("games/here", Settings{}),
              std::optional(std::filesystem::path("games/here")));
}

}  // namespace
}  // namespace kf
