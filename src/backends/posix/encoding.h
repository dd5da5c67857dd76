// The terminal's character encoding: UTF-8, or GBK bytes for a Chinese
// locale that uses them. The game's texts are UTF-8 throughout.
#pragma once

#include <iconv.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ansi/encoder.h"

namespace kf::posix {

// The iconv name of the double-byte code page the codeset names (GBK,
// GB2312 or GB18030, any case), or nullopt for a codeset of another kind.
std::optional<std::string> double_byte_code_page(std::string_view codeset);

// The codeset of the user's locale (LC_CTYPE from the environment).
std::string locale_codeset();

// Converts a stream of text from one encoding to another. A character cut
// off at the end of one piece waits for the rest in the next; a character
// the target cannot show, or a broken byte, becomes "?".
class Recoder : public ansi::Encoder {
  public:
    Recoder(const char* to, const char* from);
    ~Recoder() override;
    Recoder(const Recoder&) = delete;
    Recoder& operator=(const Recoder&) = delete;

    bool ok() const { return state_ != reinterpret_cast<iconv_t>(-1); }
    std::string convert(std::string_view piece) override;
    // The end of the text: a character still cut off is broken, "?".
    std::string finish();

  private:
    iconv_t state_;
    bool from_utf8_;
    std::string carried_;  // the start of a character cut off last time
};

// The frame's converter from UTF-8 to the code page, or nullptr for none
// (a UTF-8 terminal).
std::unique_ptr<ansi::Encoder> encoder_to(const std::optional<std::string>& code_page);

// A whole text, such as a typed line, from the code page into UTF-8: a
// character cut off at its end is broken like any other, never dropped.
std::string whole_to_utf8(std::string_view text, const std::string& code_page);

}  // namespace kf::posix
