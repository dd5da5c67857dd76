/*
 * Turns GBK bytes into code points through iconv and finds the running program's path and the
 * user's home folder on a POSIX system. The program's path is asked of the system first, by a
 * branch chosen at compile time. If that gives nothing, the name kept by note_program_argument is
 * looked up through PATH, so it must be noted before program_file is called. System failures
 * become replacement marks or empty paths.
 */
#include "os/host.h"

#include <iconv.h>
#include <pwd.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#elif defined(__FreeBSD__)
#include <sys/sysctl.h>
#include <sys/types.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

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

    // iconv_open reports failure as -1, not null; decoding then gives a replacement mark for every
    // byte.
    bool ok() const { return state_ != reinterpret_cast<iconv_t>(-1); }

    // Converts exactly `length` bytes into one character; errno tells a
    // character cut short (EINVAL) from no character at all.
    bool one(const char* bytes, std::size_t length, char32_t& code) {
        // Back to the initial state, so that an earlier failed try leaves nothing behind for this
        // one.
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
        // One character is one UTF-32 unit of 4 bytes. errno is set because the caller reads it
        // after a failure, and an old EINVAL would make it try a second byte.
        if (in_left != 0 || output.size() - out_left != 4) {
            errno = EILSEQ;
            return false;
        }
        // Lowest byte first, whatever the machine's own order: 2D 4E 00 00 gives 0x4E2D.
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
        // one() sets the code only on success, so the mark and the length of 1 stand after a
        // failed try. D6 D0 fails as D6 alone with EINVAL, then gives 0x4E2D with 2 bytes; a D6
        // that ends the text stays a mark.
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

namespace {

std::string program_argument;

std::filesystem::path real_path(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(file, error);
    return error ? std::filesystem::path() : real;
}

// The system's own answer, where it gives one.
std::filesystem::path system_program_file() {
#if defined(__linux__)
    std::error_code error;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : file;
#elif defined(__APPLE__)
    // The call without a buffer only stores the size needed.
    std::uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::vector<char> name(size + 1, '\0');
    if (_NSGetExecutablePath(name.data(), &size) != 0) return {};
    return real_path(name.data());
#elif defined(__FreeBSD__)
    int query[] = {CTL_KERN, KERN_PROC, KERN_PROC_PATHNAME, -1};
    std::size_t size = 0;
    if (sysctl(query, 4, nullptr, &size, nullptr, 0) != 0 || size == 0) return {};
    std::vector<char> name(size + 1, '\0');
    if (sysctl(query, 4, name.data(), &size, nullptr, 0) != 0) return {};
    return real_path(name.data());
#else
    return {};
#endif
}

// The file type is checked too, since execute permission on a folder only means it may be
// searched.
bool is_executable_file(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) && access(file.c_str(), X_OK) == 0;
}

}  // namespace

std::filesystem::path program_from_argument(std::string_view argument, const char* path_variable,
                                            const std::filesystem::path& folder) {
    if (argument.empty()) return {};
    if (argument.find('/') != std::string_view::npos) {
        const std::filesystem::path file = folder / argument;
        return is_executable_file(file) ? real_path(file) : std::filesystem::path();
    }
    if (path_variable == nullptr) return {};
    const std::string_view folders = path_variable;
    for (std::size_t start = 0;;) {
        // Without a further colon the entry runs to the end of the text. /bin::/usr/bin gives
        // /bin, the folder itself and /usr/bin; a colon at the end adds the folder once more.
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string_view entry = folders.substr(start, end - start);
        const std::filesystem::path file = (entry.empty() ? folder : folder / entry) / argument;
        if (is_executable_file(file)) return real_path(file);
        if (end == folders.size()) return {};
        start = end + 1;
    }
}

void note_program_argument(const char* argument) {
    program_argument = argument != nullptr ? argument : "";
}

std::filesystem::path program_file() {
    std::filesystem::path file = system_program_file();
    if (!file.empty()) return file;
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (error) return {};
    return program_from_argument(program_argument, std::getenv("PATH"), here);
}

std::filesystem::path account_home() {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 4096);
    passwd entry{};
    passwd* found = nullptr;
    // ERANGE means the entry did not fit: the buffer doubles and the lookup is repeated, until the
    // buffer has reached 1 MiB.
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    if (found == nullptr || found->pw_dir == nullptr) return {};
    // The entry's strings lie in the buffer, so the folder is copied into a path of its own.
    const std::filesystem::path home = found->pw_dir;
    return home.is_absolute() ? home : std::filesystem::path();
}

std::vector<std::string> system_languages() {
    return {};
}

}  // namespace kf
