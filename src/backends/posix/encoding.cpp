#include "backends/posix/encoding.h"

#include <langinfo.h>

#include <cctype>
#include <cerrno>
#include <clocale>

#include "text/text.h"

namespace kf::posix {
namespace {

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// The length of the UTF-8 character that starts the text, or 1 when it
// starts with no well-formed character (an overlong form, a surrogate, a
// code past U+10FFFF, a lead without its continuation bytes).
std::size_t well_formed_length(std::string_view text) {
    const std::size_t length = text::char_length(text, 0);
    if (length == 1) return 1;
    const char32_t code = text::decode(text, 0);
    const std::size_t shortest = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    const bool well_formed =
        shortest == length && !(code >= 0xD800 && code < 0xE000) && code <= 0x10FFFF;
    return well_formed ? length : 1;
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
    std::string result = codeset ? codeset : "";
    // Only the codeset was wanted: the C library's other functions keep the
    // "C" locale the program started in.
    std::setlocale(LC_CTYPE, "C");
    return result;
}

std::unique_ptr<ansi::Encoder> encoder_to(const std::optional<std::string>& code_page) {
    if (!code_page) return nullptr;
    return std::make_unique<Recoder>(code_page->c_str(), "UTF-8");
}

Recoder::Recoder(const char* to, const char* from)
    : state_(iconv_open(to, from)), from_utf8_(upper(from) == "UTF-8") {}

Recoder::~Recoder() {
    if (ok()) iconv_close(state_);
}

std::string Recoder::convert(std::string_view piece) {
    std::string input = carried_ + std::string(piece);
    carried_.clear();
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
        if (errno == E2BIG) continue;
        if (errno == EINVAL) {  // cut off: keep it for the next piece
            carried_.assign(in, in_left);
            break;
        }
        // EILSEQ: not in the target, or broken. Skip a UTF-8 character
        // whole, a byte of anything else: a broken byte alone, so that the
        // characters after it are kept, wherever the text was cut.
        output += '?';
        const std::size_t skip = from_utf8_ ? well_formed_length({in, in_left}) : 1;
        in += skip;
        in_left -= skip;
    }
    return output;
}

std::string Recoder::finish() {
    if (carried_.empty()) return {};
    carried_.clear();
    return "?";
}

std::string whole_to_utf8(std::string_view text, const std::string& code_page) {
    Recoder to_utf8("UTF-8", code_page.c_str());
    std::string utf8 = to_utf8.convert(text);
    return utf8 += to_utf8.finish();
}

}  // namespace kf::posix
