// Which language the game speaks: --lang and KINGFISHER_LANG over the locale,
// the locale as gettext reads it, the system's list last, Chinese where
// nothing names a language with a catalogue.
#include "text/language_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace kf {
namespace {

// The languages of these tests: Chinese and English.
bool known(std::string_view code) {
    // Passed to choose_language in place of the real catalogues, so the expected results hold
    // whatever languages the game gains.
    return code == "zh" || code == "en";
}

// Each row fills the sources in order of --lang, KINGFISHER_LANG, LANGUAGE, the locale and the
// system's list, and names the language expected. Most rows set one or two sources, to show which
// of them counts.
TEST(LanguageChoice, TheStrongestNameWithACatalogueWins) {
    // In "fr_FR:de:en_GB", for example, `known` refuses fr and de, so en_GB decides and gives
    // "en". The same LANGUAGE variable is ignored when the locale is "C" or empty, which gives
    // "zh" even for "en".
    const struct {
        const char* what;
        LanguageSources sources;
        std::string language;
    } cases[] = {
        {"nothing said", {}, "zh"},
        {"the C locale", {"", "", "", "C.UTF-8", {}}, "zh"},
        {"POSIX", {"", "", "", "POSIX", {}}, "zh"},
        {"en_US.UTF-8", {"", "", "", "en_US.UTF-8", {}}, "en"},
        {"en_GB", {"", "", "", "en_GB", {}}, "en"},
        {"en", {"", "", "", "en", {}}, "en"},
        {"zh_CN.GBK", {"", "", "", "zh_CN.GBK", {}}, "zh"},
        {"zh_TW.UTF-8", {"", "", "", "zh_TW.UTF-8", {}}, "zh"},
        {"a language without a catalogue", {"", "", "", "fr_FR.UTF-8", {}}, "zh"},
        {"LANGUAGE's list names English further down",
         {"", "", "fr_FR:de:en_GB", "fr_FR.UTF-8", {}},
         "en"},
        {"LANGUAGE's first choice", {"", "", "zh_CN:en", "en_US.UTF-8", {}}, "zh"},
        {"LANGUAGE counts for nothing in the C locale", {"", "", "en", "C", {}}, "zh"},
        {"LANGUAGE counts for nothing without a locale", {"", "", "en", "", {}}, "zh"},
        {"an empty entry of LANGUAGE", {"", "", ":en", "de_DE", {}}, "en"},
        {"KINGFISHER_LANG over the locale", {"", "zh", "", "en_US.UTF-8", {}}, "zh"},
        {"KINGFISHER_LANG in a locale's spelling", {"", "en_AU.UTF-8", "", "", {}}, "en"},
        {"an unknown KINGFISHER_LANG falls back", {"", "xx", "", "en_US.UTF-8", {}}, "en"},
        {"--lang over KINGFISHER_LANG", {"en", "zh", "", "zh_CN.UTF-8", {}}, "en"},
        {"the system's list", {"", "", "", "", {"fr-FR", "en-US"}}, "en"},
        {"the system's list after the locale", {"", "", "", "zh_CN", {"en-US"}}, "zh"},
        {"Windows' name of Chinese", {"", "", "", "", {"zh-Hans-CN"}}, "zh"},
        {"capitals", {"", "", "", "EN_us", {}}, "en"},
    };
    for (const auto& c : cases) {
        // EXPECT lets the remaining rows run after a failure, and `what` tells which row failed,
        // as they all share this line.
        EXPECT_EQ(choose_language(c.sources, known), c.language) << c.what;
    }
}

}  // namespace
}  // namespace kf
