/*
 * Replaces a file's content in one step: the bytes go into a new, uniquely named file in the
 * target's folder, are flushed and closed, and only then renamed over the target. When a step
 * fails, the target keeps its old content and the new file is removed if possible.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "os/temporary_file.h"

namespace kf {
namespace fs = std::filesystem;
namespace {

enum class NewFile { taken, failed, written };

// Creates the file (never one that is there already) and writes it.
NewFile write_new_file(const fs::path& path, std::string_view bytes) {
    const int file = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                            _S_IREAD | _S_IWRITE);
    if (file < 0) return errno == EEXIST ? NewFile::taken : NewFile::failed;
    bool written = true;
    while (written && !bytes.empty()) {
        // _write returns an int, so chunks stay small: 150000 bytes go as 65536, 65536 and 18928
        // when each call takes all it is given.
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1 << 16));
        const int done = _write(file, bytes.data(), chunk);
        written = done > 0;
        if (written) bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    // Runs after a failed write too, so the handle gets closed.
    written = _commit(file) == 0 && written;
    written = _close(file) == 0 && written;
    if (written) return NewFile::written;
    std::error_code ignored;
    fs::remove(path, ignored);
    return NewFile::failed;
}

}  // namespace

bool write_through_temporary(const fs::path& target, std::string_view bytes) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path temporary = folder_of(target) / unique_name(target);
        const NewFile made = write_new_file(temporary, bytes);
        if (made == NewFile::taken) continue;
        if (made == NewFile::failed) return false;
        std::error_code error;
        fs::rename(temporary, target, error);  // replaces the target
        if (!error) return true;
        fs::remove(temporary, error);
        return false;
    }
    return false;
}

}  // namespace kf
