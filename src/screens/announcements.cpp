#include "screens/announcements.h"

#include <array>
#include <fstream>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "os/host.h"
#include "screens/screens.h"
#include "text/catalogue.h"
#include "text/text.h"
#include "ui/ops.h"

// Where the installed data lies, seen from the folder of the program.
#include "kf_layout.h"

namespace kf {
namespace {

constexpr Attr header_attribute = 0x9;
constexpr int page_count = 2;
// Shown for bytes that are no character, as wide as a Chinese glyph on every
// terminal and in every code page.
constexpr std::string_view shown_mark = "？";
// The catalogue's context of the shipped pages.
constexpr std::string_view announcement_page = "announcement page";

std::filesystem::path page_file(const std::filesystem::path& folder, int n) {
    return folder / (n == 1 ? "notice1.jvq" : "notice2.jvq");
}

// At most notice_limit bytes of a regular file; a folder, a device or a pipe
// reads as nothing rather than blocking the game.
std::string read_bounded(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return {};
    std::ifstream in(file, std::ios::binary);
    std::string bytes(notice_limit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::string lines_of(std::string_view bytes) {
    std::string text;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        text.append(line).append("\n");
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return text;
}

bool is_control(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// How a character of a page reaches the terminal: line breaks as they are,
// other control characters not at all, broken bytes as a mark. The code
// page's single bytes are ASCII; any other single byte is no character here.
std::string shown(const CodePageChar& character) {
    if (character.code == '\n') return "\n";
    if (is_control(character.code)) return {};
    if (character.code == replacement_mark || (character.bytes == 1 && character.code >= 0x80)) {
        return std::string(tr(shown_mark));
    }
    return text::encode(character.code);
}

// The body's markup, taken only from single-byte characters, so that no half
// of a two-byte character is ever read as one.
void show_body(Terminal& console, std::span<const CodePageChar> body) {
    std::string out;
    for (const CodePageChar& character : body) {
        const char32_t mark = character.bytes == 1 ? character.code : 0;
        if (mark == ' ') {
            out += "\n";
        } else if (mark == 'L') {
            console.write(out);
            out.clear();
            logo(console);
        } else if (mark == 'D') {
            out.append(54, ' ');
        } else if (mark == 'E') {
            out.append(49, ' ');
        } else {
            out += shown(character);
        }
    }
    console.write(out);
}

bool holds_a_page(const std::filesystem::path& folder) {
    std::error_code error;
    for (int n = 1; n <= page_count; ++n) {
        if (std::filesystem::exists(page_file(folder, n), error)) return true;
    }
    return false;
}

// A page's text, or nothing when its file is in none of the places the game
// looks (the viewer then says so on the page).
std::optional<std::string> page_if_found(int n) {
    std::error_code error;
    if (!std::filesystem::exists(page_file(notice_folder(), n), error)) return std::nullopt;
    return notice_in(n);
}

// The source tree's pages, for a program run from its build tree: the build
// names them in a file beside its program, which no install copies, so that
// no installed program holds a path of the tree it was built in.
std::filesystem::path source_strings(const std::filesystem::path& program) {
    std::ifstream named(program.parent_path() / "kingfisher-source-strings.txt");
    std::string folder;
    std::getline(named, folder);
    return folder;
}

void show_missing_page(Terminal& console, int n) {
    say(console, 0xC, tr("这一页公告找不到了"));
    colorclear(console);
    console.write(page_file("strings", n).generic_string() + "\n");
}

}  // namespace

// The player's own pages first, then those installed beside the program,
// then, for a program in its build tree, the source tree's.
std::filesystem::path notice_folder() {
    const std::filesystem::path here = "strings";
    if (holds_a_page(here)) return here;
    const std::filesystem::path program = program_file();
    if (program.empty()) return here;
    const std::filesystem::path installed =
        (program.parent_path() / KF_DATA_FROM_PROGRAM / "strings").lexically_normal();
    if (holds_a_page(installed)) return installed;
    const std::filesystem::path source = source_strings(program);
    if (!source.empty() && holds_a_page(source)) return source;
    return installed;
}

std::string notice_in(int n) {
    return lines_of(read_bounded(page_file(notice_folder(), n)));
}

namespace {

// The page as UTF-8, for its catalogue entry.
std::string utf8_of(const std::vector<CodePageChar>& characters) {
    std::string text;
    for (const CodePageChar& character : characters) text += text::encode(character.code);
    return text;
}

// A shipped page in the player's language: the first line is the heading,
// "{logo}" draws the logo, every other character is shown as it is.
void show_translated_page(Terminal& console, std::string_view page) {
    const std::size_t heading_end = std::min(page.find('\n'), page.size());
    say(console, header_attribute, page.substr(0, heading_end));
    colorclear(console);
    std::string_view body = page.substr(std::min(heading_end + 1, page.size()));
    constexpr std::string_view logo_mark = "{logo}";
    for (std::size_t mark; (mark = body.find(logo_mark)) != std::string_view::npos;) {
        console.write(body.substr(0, mark));
        logo(console);
        body.remove_prefix(mark + logo_mark.size());
    }
    console.write(body);
}

}  // namespace

void show_notice_page(Terminal& console, std::string_view page) {
    const std::vector<CodePageChar> characters = decode_code_page(page);
    if (language() != chinese) {
        const std::string original = utf8_of(characters);
        const std::string_view translated = tr(announcement_page, original);
        if (translated.data() != original.data()) {
            show_translated_page(console, translated);
            return;
        }
    }
    // The header ends after its 17th byte, or before a two-byte character
    // that its 17th byte would cut; that character starts the body.
    std::size_t header_end = 0;
    std::size_t bytes = 0;
    std::string header;
    for (; header_end < characters.size(); ++header_end) {
        bytes += static_cast<std::size_t>(characters[header_end].bytes);
        if (bytes > notice_header_bytes) break;
        header += shown(characters[header_end]);
    }
    say(console, header_attribute, header);
    colorclear(console);
    show_body(console, std::span(characters).subspan(header_end));
}

void notice(Terminal& console) {
    const std::array<std::optional<std::string>, page_count> pages{page_if_found(1),
                                                                   page_if_found(2)};
    int page = 0;
    for (;;) {
        cls(console);
        if (const auto& shown_page = pages[static_cast<std::size_t>(page)]) {
            show_notice_page(console, *shown_page);
        } else {
            show_missing_page(console, page + 1);
        }
        console.write("\n");
        console.write(tr("<- A 上一页 | 下一页 D ->\n按任意键返回首页\n"));
        pause(console);
        if (held(console, 'A')) {
            page = (page + page_count - 1) % page_count;
        } else if (held(console, 'D')) {
            page = (page + 1) % page_count;
        } else {
            return;
        }
    }
}

}  // namespace kf
