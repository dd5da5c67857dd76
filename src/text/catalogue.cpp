/*
 * Translates the game's Chinese texts through sorted tables compiled into the program.
 * set_language points `current` at one table, and every later tr call searches that table, so
 * texts fetched before a switch keep their old language. Chinese has no table: a null `current`
 * stands for it and makes tr return its argument. fill then puts values into a translated pattern.
 */
#include "text/catalogue.h"

#include <algorithm>
#include <span>

// The table the build writes from po/*.po: kf::catalogue::languages, each a
// code and its entries sorted by context, then original.
#include "kf_catalogues.h"

namespace kf {
namespace {

using catalogue::Entry;
using catalogue::Language;

const Language* current = nullptr;  // none: Chinese

const Language* find_language(std::string_view code) {
    for (const Language& candidate : catalogue::languages) {
        if (candidate.code == code) return &candidate;
    }
    return nullptr;
}

}  // namespace

std::string_view language() {
    return current ? current->code : chinese;
}

bool has_catalogue(std::string_view code) {
    // Chinese is tested by itself because the table search would not find it.
    return code == chinese || find_language(code) != nullptr;
}

std::string spoken_languages() {
    std::string list(chinese);
    for (const Language& each : catalogue::languages) list.append(", ").append(each.code);
    return list;
}

bool set_language(std::string_view code) {
    if (code == chinese) {
        current = nullptr;
        return true;
    }
    const Language* found = find_language(code);
    if (found) current = found;
    return found != nullptr;
}

std::string_view tr(std::string_view context, std::string_view original) {
    if (!current) return original;
    const std::span<const Entry> entries = current->entries;
    const auto key = [](const Entry& entry) { return std::pair{entry.context, entry.original}; };
    // The binary search needs the entries sorted by the very pair compared here, context first and
    // then original. Another order would make it miss texts that are present.
    const auto found = std::lower_bound(
        entries.begin(), entries.end(), std::pair{context, original},
        [&](const Entry& entry, const auto& wanted) { return key(entry) < wanted; });
    // lower_bound gives the first entry not below the wanted pair, which may be a different text,
    // so equality is checked too.
    if (found == entries.end() || key(*found) != std::pair{context, original}) return original;
    return found->translated;
}

std::string_view tr(std::string_view original) {
    return tr({}, original);
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string filled;
    auto value = values.begin();
    for (std::size_t at = 0; at < pattern.size();) {
        // Once the values run out, further marks stay as written: "{}/{}" with the single value
        // "3" gives "3/{}". Inserted values are not scanned for marks themselves.
        if (pattern.substr(at, 2) == "{}" && value != values.end()) {
            filled += *value++;
            at += 2;
        } else {
            filled += pattern[at++];
        }
    }
    return filled;
}

}  // namespace kf
