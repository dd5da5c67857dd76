/*
 * Plays key presses into shop_list and checks the screen, the colours, the wait after an answer
 * and the globals coin and shop. The shop draws itself, takes one press, answers 1 or 2 with a
 * message held for a second and then draws itself again with the new balance; other presses leave.
 * Each script therefore ends with a press that buys nothing, or shop_list would run out of keys. A
 * purchase changes only the globals, and progress_code later turns them into a save code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "level/reward.h"
#include "screens/screens.h"
#include "shell/state.h"
#include "support/case_names.h"
#include "support/fresh_game.h"
#include "ui/ops.h"

namespace kf {
namespace {

constexpr std::string_view gun_title = "商品1:[能量弹枪]";
constexpr std::string_view shield_title = "商品2:[能量护盾]";
constexpr std::string_view bought = "你成功买下了商品[能量弹枪]!";
constexpr std::string_view owned = "你已经购买过这件商品了";
constexpr std::string_view coins_short = "金币不足,购买失败!";

// The game's title line, as the logo draws it.
std::string title_line() {
    // Drawn on a terminal of its own, so the logo leaves no trace on the one under test.
    test::ScriptedTerminal title;
    logo(title);
    return title.lines().front();
}

using test::lines_of;

class Shop : public ::testing::Test, protected test::FreshGame {};

TEST_F(Shop, ScreenShowsBothItemsInTheirColoursAndLeavesOnAnyOtherKey) {
    coin = 130;
    term.press("X");
    shop_list(term);
    EXPECT_EQ(term.presses_left(), 0U);
    // The text begins in the middle of a line: its first piece completes the greeting, its second
    // is a line by itself.
    const std::vector<std::string> notice =
        lines_of(",不骗人\nps:你购买的商品只有在标注的适用关卡中才能使用!");
    // Splits into three lines. The last is only the label of the range, whose value is added below
    // and has a colour of its own.
    const std::vector<std::string> gun_text = lines_of(
        "描述:新手必备远程武器,价格便宜,子弹还能化为能量体穿墙攻击,买到就是赚到!\n使用方法:"
        "按下Ctrl+想要发射子弹的方向(如Ctrl+W,Ctrl+D)即可直接击中对应方向的敌人\n射程:");
    std::vector<std::string> expected{title_line(),
                                      "阿棠的良心商店-童叟无欺",
                                      "温馨提示:阿棠的商店绝对非常非常良心且便宜" + notice[0],
                                      notice[1],
                                      "剩余金币:130",
                                      "",
                                      std::string(gun_title),
                                      "能力值:C",
                                      gun_text[0],
                                      gun_text[1],
                                      gun_text[2] + "很近(2格)",
                                      "价格:60金币",
                                      "适用关卡:暂时仅可用于1-5,1-7",
                                      "",
                                      std::string(shield_title),
                                      "能力值:B",
                                      "描述:新手必备的防御器具,让你进可攻,退可守!",
                                      "价格:60金币",
                                      "适用关卡:暂无"};
    EXPECT_EQ(term.lines(), expected);
    EXPECT_EQ(term.attribute_of("阿棠的良心商店-童叟无欺"), 0x9);
    EXPECT_EQ(term.attribute_of("非常非常良心且便宜"), 0xD);
    EXPECT_EQ(term.attribute_of("剩余金币:130"), 0x6);
    EXPECT_EQ(term.attribute_of(gun_title), 0x8);
    EXPECT_EQ(term.attribute_of(shield_title), 0x8);
    EXPECT_EQ(term.attribute_of("很近(2格)"), 0x4);
    EXPECT_EQ(term.attribute_of("60金币"), 0xA);
    EXPECT_EQ(term.attribute_of(notice[1]), 0x7);
    // Only an answer is held on the screen; leaving costs no wait.
    EXPECT_TRUE(term.sleeps().empty());
    EXPECT_EQ(coin, 130);
}

TEST_F(Shop, AnOwnedShieldShowsItsTitleInCyan) {
    // Set directly, because no key sells the shield.
    shop[1] = 1;
    term.press("");
    shop_list(term);
    EXPECT_EQ(term.attribute_of(shield_title), 0xB);
    EXPECT_EQ(term.attribute_of(gun_title), 0x8);
}

struct Purchase {
    const char* name;
    int coins;
    int gun;  // owned before
    std::string keys;
    // A view is enough, as it points into one of the message constants above, which last as long
    // as the program.
    std::string_view message;
    int coins_after;
    int gun_after;
};

// GoogleTest finds this overload through the namespace of Purchase, so the two have to stay
// together. Failures then print the row's name instead of its bytes.
void PrintTo(const Purchase& row, std::ostream* os) {
    *os << row.name;
}

class ShopKey : public ::testing::TestWithParam<Purchase>, protected test::FreshGame {};

TEST_P(ShopKey, AnswersOnItsOwnLineForASecondAndDrawsTheShopAgain) {
    const Purchase& row = GetParam();
    coin = row.coins;
    shop[0] = row.gun;
    // The empty press answers the second drawing and leaves.
    term.press(row.keys).press("");
    shop_list(term);
    EXPECT_EQ(term.presses_left(), 0U);
    // One clear for each drawing: before the purchase and after the answer.
    EXPECT_EQ(term.clears(), 2);
    EXPECT_EQ(term.sleeps(), std::vector<Millis>{Millis(1000)});
    // The leading break makes an empty line between the last line of the shop and the message.
    const std::string answer = "\n" + std::string(row.message) + "\n";
    EXPECT_NE(term.output().find("适用关卡:暂无\n" + answer), std::string::npos);
    // Green for a sale, red for both refusals; the views compare by content.
    const Attr expected = row.message == bought ? 0xA : 0x4;
    bool coloured = false;
    for (const test::ColourRun& run : term.runs()) {
        // If several runs held the message, the last one would decide.
        if (run.text.find(row.message) != std::string::npos) coloured = run.attribute == expected;
    }
    EXPECT_TRUE(coloured);
    EXPECT_EQ(coin, row.coins_after);
    EXPECT_EQ(shop[0], row.gun_after);
    // The next screen shows the balance and the gun's title as they are now.
    EXPECT_TRUE(term.shows("剩余金币:" + std::to_string(row.coins_after)));
    EXPECT_EQ(term.attribute_of(gun_title), row.gun_after != 0 ? 0xB : 0x8);
    // Holds for key 2 as well, however many coins there are.
    EXPECT_EQ(shop[1], 0);
}

// The price is 60, so 60 coins end at 0 and 59 are one short. An owner with 10 coins is told of
// the missing coins and one with 100 of the ownership, so the balance is tested first. The shield
// is refused as too dear even with 500.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShopKey,
    ::testing::Values(Purchase{"SixtyCoinsBuyTheGun", 60, 0, "1", bought, 0, 1},
                      Purchase{"FiftyNineAreShort", 59, 0, "1", coins_short, 59, 0},
                      Purchase{"OwnedWithAHundred", 100, 1, "1", owned, 100, 1},
                      Purchase{"OwnedWithTenIsShortFirst", 10, 1, "1", coins_short, 10, 1},
                      Purchase{"ShieldIsNeverSold", 500, 0, "2", coins_short, 500, 0},
                      Purchase{"ShieldIsNeverSoldToAGunOwner", 500, 1, "2", coins_short, 500, 1},
                      Purchase{"OneAndTwoTogetherActAsOne", 60, 0, "12", bought, 0, 1}),
    test::RowName{});

TEST_F(Shop, APurchaseIsOnlyInMemoryUntilTheNextSaveCode) {
    coin = 70;
    // The first 1 buys for 60 of the 70 coins. The second meets a balance of 10 and is refused for
    // lack of coins, although the gun is owned by then.
    term.press("1").press("1").press("");
    shop_list(term);
    EXPECT_EQ(coin, 10);
    EXPECT_EQ(shop[0], 1);
    EXPECT_EQ(term.sleeps(), (std::vector<Millis>{Millis(1000), Millis(1000)}));
    // The second press: ten coins are short.
    EXPECT_NE(term.output().find(coins_short), std::string::npos);
    // The path is relative to the working folder; no save folder has appeared there.
    EXPECT_FALSE(std::filesystem::exists("file"));
    // B stands for the 10 coins left, one letter for each ten from A as 0, and the 1 in fourth
    // place for the gun.
    EXPECT_EQ(progress_code(), "B0010");
}

}  // namespace
}  // namespace kf
