#include "os/host.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

namespace kf {
namespace {

// One GBK to UTF-32 conversion state for the whole text.
class GbkDecoder {
  public:
    GbkDecoder() : state_(iconv_open("UTF-32LE", "GBK")) {}
    ~GbkDecoder() {
        if (ok()) iconv_close(state_);
    }
    GbkDecoder(const GbkDecoder&) = delete;
    GbkDecoder& operator=(const GbkDecoder&) = delete;

    bool ok() const { return state_ != reinterpret_cast<iconv_t>(-1); }

    // Converts exactly `length` bytes into one character; errno tells a
    // character cut short (EINVAL) from no character at all.
    bool one(const char* bytes, std::size_t length, char32_t& code) {
        iconv(state_, nullptr, nullptr, nullptr, nullptr);
        std::array<char, 8> input{};
        std::array<unsigned char, 8> output{};
        std::copy(bytes, bytes + length, input.begin());
        char* in = input.data();
        char* out = reinterpret_cast<char*>(output.data());
        std::size_t in_left = length;
        std::size_t out_left = output.size();
        if (iconv(state_, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) {
            return false;
        }
        if (in_left != 0 || output.size() - out_left != 4) {
            errno = EILSEQ;
            return false;
        }
        code = static_cast<char32_t>(output[0] | output[1] << 8 | output[2] << 16 |
                                     static_cast<char32_t>(output[3]) << 24);
        return true;
    }

  private:
    iconv_t state_;
};

}  // namespace

std::vector<CodePageChar> decode_code_page(std::string_view gbk) {
    std::vector<CodePageChar> characters;
    GbkDecoder decoder;
    for (std::size_t at = 0; at < gbk.size();) {
        CodePageChar character{replacement_mark, 1};
        const char* here = gbk.data() + at;
        // A lead byte alone is a character cut short: take its trail byte too.
        if (decoder.ok() && !decoder.one(here, 1, character.code) && errno == EINVAL &&
            at + 1 < gbk.size() && decoder.one(here, 2, character.code)) {
            character.bytes = 2;
        }
        characters.push_back(character);
        at += static_cast<std::size_t>(character.bytes);
    }
    return characters;
}

std::filesystem::path program_file() {
    std::error_code error;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : file;
}

}  // namespace kf
