#include "os/posix/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "os/temporary_file.h"

namespace kf {
namespace fs = std::filesystem;
namespace {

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

}  // namespace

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

bool write_all(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(file, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

}  // namespace kf
