// The catalogue: Chinese hands every text back as it is; English finds each
// text under its context, and a text it does not know comes back unchanged.
#include "text/catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace kf {
namespace {

class Catalogue : public ::testing::Test {
  protected:
    ~Catalogue() override { set_language(chinese); }
};

TEST_F(Catalogue, ChineseIsTheOriginalByteForByte) {
    ASSERT_EQ(language(), chinese);
    const std::string_view original = "按任意键返回首页";
    EXPECT_EQ(tr(original).data(), original.data());
    EXPECT_EQ(tr("tile", "墙"), "墙");
}

TEST_F(Catalogue, EnglishLooksTextsUpByContext) {
    ASSERT_TRUE(set_language("en"));
    EXPECT_EQ(language(), "en");
    EXPECT_EQ(tr("按任意键返回首页"), "Press any key for the main menu");
    // One glyph, two roles: a television in level 4, a torch in levels 5 and 7.
    EXPECT_EQ(tr("tile: television", "电"), "TV");
    EXPECT_EQ(tr("tile: torch", "电"), "!!");
    EXPECT_EQ(tr("tile", "墙"), "##");
    // Not in the catalogue: a player's own words, or a text without its context.
    EXPECT_EQ(tr("我的公告"), "我的公告");
    EXPECT_EQ(tr("墙"), "墙");
}

TEST_F(Catalogue, OnlyLanguagesWithACatalogueCanBeChosen) {
    EXPECT_TRUE(has_catalogue("zh"));
    EXPECT_TRUE(has_catalogue("en"));
    EXPECT_FALSE(has_catalogue("fr"));
    ASSERT_TRUE(set_language("en"));
    EXPECT_FALSE(set_language("fr"));
    EXPECT_EQ(language(), "en");
}

TEST(Fill, PlacesEachValueInTurn) {
    EXPECT_EQ(fill("Chapter 2: locked ({}/{})", {"3", "7"}), "Chapter 2: locked (3/7)");
    EXPECT_EQ(fill("{} coins", {"60"}), "60 coins");
    EXPECT_EQ(fill("no places", {"1"}), "no places");
    EXPECT_EQ(fill("{} and {}", {"one"}), "one and {}");
}

}  // namespace
}  // namespace kf
