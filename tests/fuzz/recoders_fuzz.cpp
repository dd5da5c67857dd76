// The text recoders between UTF-8 and GBK, and outside text as it is shown.
// A text converted in two pieces, cut anywhere, comes out as converted whole;
// GBK read into UTF-8 is valid UTF-8; text shown holds no control byte.
#include <cstddef>
#include <cstdint>
#include <string>

#include "backends/posix/encoding.h"
#include "fuzz_check.h"
#include "text/text.h"

namespace {

using kf::posix::Recoder;

std::string converted_whole(const char* to, const char* from, const std::string& text) {
    Recoder recoder(to, from);
    FUZZ_CHECK(recoder.ok());
    std::string out = recoder.convert(text);
    return out += recoder.finish();
}

std::string converted_in_two(const char* to, const char* from, const std::string& text,
                             std::size_t cut) {
    Recoder recoder(to, from);
    std::string out = recoder.convert(text.substr(0, cut));
    out += recoder.convert(text.substr(cut));
    return out += recoder.finish();
}

bool is_utf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = kf::text::char_length(text, at);
        if (length == 1 && static_cast<unsigned char>(text[at]) >= 0x80) return false;
        at += length;
    }
    return true;
}

bool has_control_byte(const std::string& shown) {
    for (std::size_t at = 0; at < shown.size(); ++at) {
        const auto byte = static_cast<unsigned char>(shown[at]);
        if (byte < 0x20 || byte == 0x7F) return true;
        // C1 in UTF-8: C2 80 to C2 9F.
        if (byte == 0xC2 && at + 1 < shown.size() &&
            static_cast<unsigned char>(shown[at + 1]) < 0xA0) {
            return true;
        }
    }
    return false;
}

void check_both_ways(const char* to, const char* from, const std::string& text, std::size_t cut) {
    const std::string whole = converted_whole(to, from, text);
    FUZZ_CHECK(converted_in_two(to, from, text, cut) == whole);
    if (std::string(to) == "UTF-8") FUZZ_CHECK(is_utf8(whole));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t cut = data[0] % size;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    check_both_ways("GBK", "UTF-8", text, cut);
    check_both_ways("UTF-8", "GBK", text, cut);
    FUZZ_CHECK(kf::posix::whole_to_utf8(text, "GBK") == converted_whole("UTF-8", "GBK", text));

    const std::string shown = kf::text::shown_as_text(text);
    FUZZ_CHECK(!has_control_byte(shown));
    FUZZ_CHECK(is_utf8(shown));
    FUZZ_CHECK(kf::text::shown_as_text(shown) == shown);
    return 0;
}
