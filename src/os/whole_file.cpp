#include "os/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kf {
namespace fs = std::filesystem;

namespace {

fs::path folder_of(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// A name no other write, of this game or of another one running beside it,
// has taken: the random part differs between processes, the count within one.
std::string unique_name(const fs::path& target) {
    static std::atomic<unsigned> count{0};
    static const unsigned long long process_part = std::random_device{}();
    return temporary_prefix(target).string() + "." + std::to_string(process_part) + "-" +
           std::to_string(count++);
}

// A temporary file of this target's that no write can still be using. A
// link there was never made by a write, and removing it never touches what
// it points to.
bool is_stale(const fs::directory_entry& entry) {
    std::error_code error;
    const fs::file_status status = entry.symlink_status(error);
    if (error) return false;
    if (fs::is_symlink(status)) return true;
    if (!fs::is_regular_file(status)) return false;
    const fs::file_time_type written = entry.last_write_time(error);
    return !error && fs::file_time_type::clock::now() - written > stale_after;
}

using Name = fs::path::string_type;

// Whether the text is one or more decimal digits.
bool all_digits(const Name& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](auto unit) { return unit >= '0' && unit <= '9'; });
}

// Whether a name is one that `unique_name` makes for this target: the
// prefix, a dot, the process part, a dash and the count, all digits. A name
// that only begins like it (a player's "x.tmpl" or "x.tmp-backup") is not.
bool is_own_temporary(const Name& name, const Name& prefix) {
    if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0 ||
        name[prefix.size()] != '.') {
        return false;
    }
    const Name rest = name.substr(prefix.size() + 1);
    const std::size_t dash = rest.find('-');
    return dash != Name::npos && all_digits(rest.substr(0, dash)) &&
           all_digits(rest.substr(dash + 1));
}

// Names are compared in the system's own form: any name a folder holds can
// be looked at without converting it.
void remove_stale_temporaries(const fs::path& target) {
    const Name prefix = temporary_prefix(target).native();
    std::error_code error;
    for (fs::directory_iterator entry(folder_of(target), error), end; !error && entry != end;
         entry.increment(error)) {
        if (!is_own_temporary(entry->path().filename().native(), prefix)) continue;
        std::error_code ignored;
        if (is_stale(*entry)) fs::remove(entry->path(), ignored);
    }
}

#ifdef _WIN32

enum class NewFile { taken, failed, written };

// Creates the file (never one that is there already) and writes it.
NewFile write_new_file(const fs::path& path, std::string_view bytes) {
    const int file = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                            _S_IREAD | _S_IWRITE);
    if (file < 0) return errno == EEXIST ? NewFile::taken : NewFile::failed;
    bool written = true;
    while (written && !bytes.empty()) {
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1 << 16));
        const int done = _write(file, bytes.data(), chunk);
        written = done > 0;
        if (written) bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    written = _commit(file) == 0 && written;
    written = _close(file) == 0 && written;
    if (written) return NewFile::written;
    std::error_code ignored;
    fs::remove(path, ignored);
    return NewFile::failed;
}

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

#else

// The open folder, so that the temporary file and the rename are both
// relative to the same folder, whatever happens to its path meanwhile.
class Folder {
  public:
    explicit Folder(const fs::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Folder() {
        if (fd_ >= 0) ::close(fd_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

// Creates a file of a new name: never through a link, never a file that is
// there already. -1 when none can be made.
int create_temporary(const Folder& folder, const fs::path& target, std::string& name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = unique_name(target);
        const int file = ::openat(folder.fd(), name.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file >= 0 || errno != EEXIST) return file;
    }
    return -1;
}

bool write_through_temporary(const fs::path& target, std::string_view bytes) {
    const Folder folder(folder_of(target));
    if (folder.fd() < 0) return false;
    std::string name;
    const int file = create_temporary(folder, target, name);
    if (file < 0) return false;
    bool written = write_all(file, bytes) && ::fsync(file) == 0;
    written = ::close(file) == 0 && written;
    const std::string target_name = target.filename().string();
    if (!written || ::renameat(folder.fd(), name.c_str(), folder.fd(), target_name.c_str()) != 0) {
        ::unlinkat(folder.fd(), name.c_str(), 0);
        return false;
    }
    // The rename itself reaches the disk with the folder. Some file systems
    // cannot flush a folder; the file is in place all the same.
    ::fsync(folder.fd());
    return true;
}

#endif

}  // namespace

fs::path temporary_prefix(const fs::path& target) {
    return fs::path(target.filename()).concat(".tmp");
}

bool write_whole_file(const fs::path& target, std::string_view bytes) {
    remove_stale_temporaries(target);
    return write_through_temporary(target, bytes);
}

#ifndef _WIN32
bool write_all(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(file, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}
#endif

}  // namespace kf
