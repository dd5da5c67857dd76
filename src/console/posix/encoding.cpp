/*
 * Finds out the terminal's character encoding and converts text to and from it with iconv.
 * locale_codeset gives the codeset name, double_byte_code_page decides whether it is one that
 * needs converting, and a Recoder then does the work piece by piece. The Recoder carries an
 * incomplete character from one convert call to the next, so pieces must be given in order, with
 * finish after the last.
 */
#include "console/posix/encoding.h"

#include <langinfo.h>

#include <cctype>
#include <cerrno>
#include <clocale>

namespace kf::posix {
namespace {

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

std::optional<std::string> double_byte_code_page(std::string_view codeset) {
    const std::string name = upper(codeset);
    if (name == "GBK" || name == "GB2312" || name == "GB18030") return name;
    return std::nullopt;
}

std::string locale_codeset() {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    // Copied before the locale is set back, since the later setlocale call may overwrite the
    // string behind the pointer.
    std::string result = codeset ? codeset : "";
    // Only the codeset was wanted: the C library's other functions keep the
    // "C" locale the program started in.
    std::setlocale(LC_CTYPE, "C");
    return result;
}

Recoder::Recoder(const char* to, const char* from)
    : state_(iconv_open(to, from)), from_utf8_(upper(from) == "UTF-8") {}

Recoder::~Recoder() {
    if (ok()) iconv_close(state_);
}

std::string Recoder::convert(std::string_view piece) {
    std::string input = carried_ + std::string(piece);
    carried_.clear();
    // With no converter open, the bytes pass through unchanged.
    if (!ok()) return input;
    std::string output;
    char buffer[256];
    char* in = input.data();
    std::size_t in_left = input.size();
    while (in_left > 0) {
        char* out = buffer;
        std::size_t out_left = sizeof buffer;
        const std::size_t done = iconv(state_, &in, &in_left, &out, &out_left);
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        if (done != static_cast<std::size_t>(-1)) break;
        // Only the buffer was full, and iconv has already advanced the input: 300 ASCII characters
        // take two rounds, 256 bytes and then 44.
        if (errno == E2BIG) continue;
        if (errno == EINVAL) {  // cut off: keep it for the next piece
            // For example E6 96 waits here until the next piece brings 87, which completes one
            // UTF-8 character.
            carried_.assign(in, in_left);
            break;
        }
        // EILSEQ: not in the target, or broken. Skip a UTF-8 character
        // whole, a byte of anything else.
        output += '?';
        const auto lead = static_cast<unsigned char>(*in);
        std::size_t skip = 1;
        if (from_utf8_ && lead >= 0xC0) skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // A broken lead byte near the end can promise more than is there: F0 with two bytes left
        // skips two, not four.
        if (skip > in_left) skip = in_left;
        in += skip;
        in_left -= skip;
    }
    return output;
}

std::string Recoder::finish() {
    if (carried_.empty()) return {};
    // However many bytes were left over, they count as one broken character.
    carried_.clear();
    return "?";
}

std::string whole_to_utf8(std::string_view text, const std::string& code_page) {
    Recoder to_utf8("UTF-8", code_page.c_str());
    std::string utf8 = to_utf8.convert(text);
    return utf8 += to_utf8.finish();
}

}  // namespace kf::posix
