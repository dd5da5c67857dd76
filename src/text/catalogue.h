// The player's language and the texts in it. Chinese is the game: every text
// in the code is its Chinese original, and in Chinese the catalogue hands it
// back untouched. Other languages look the original up in a table the build
// compiles from po/<language>.po (the template po/kingfisher.pot is made from
// the code by po/catalogue.py, which also fails the build when a catalogue
// misses a text).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace kf {

// The language of the game, as a catalogue's code: "zh" (no catalogue, the
// originals) or one the build compiled, e.g. "en".
inline constexpr std::string_view chinese = "zh";
std::string_view language();
// Takes a language code; one without a catalogue leaves the language as it was
// and returns false.
bool set_language(std::string_view code);
bool has_catalogue(std::string_view code);
// Every language the game speaks, as "zh, en".
std::string spoken_languages();

// The text the player reads for a Chinese original. A text the catalogue
// does not know comes back as it is (the player's own announcements, typed
// words).
std::string_view tr(std::string_view original);
// The same for a text with more than one role, told apart by its context.
std::string_view tr(std::string_view context, std::string_view original);

// A mark for texts with a context kept in tables: the text unchanged, and
// po/catalogue.py files it under the context.
constexpr std::string_view in_context(std::string_view /*context*/, std::string_view original) {
    return original;
}

// The pattern with each "{}" replaced by the next value, in order: numbers
// and names go where each language puts them.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace kf
