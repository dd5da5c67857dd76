#include "os/whole_file.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <system_error>

#include "os/temporary_file.h"

namespace kf {
namespace fs = std::filesystem;

fs::path folder_of(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

std::string unique_name(const fs::path& target) {
    static std::atomic<unsigned> count{0};
    static const unsigned long long process_part = std::random_device{}();
    return temporary_prefix(target).string() + "." + std::to_string(process_part) + "-" +
           std::to_string(count++);
}

namespace {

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

}  // namespace

fs::path temporary_prefix(const fs::path& target) {
    return fs::path(target.filename()).concat(".tmp");
}

bool write_whole_file(const fs::path& target, std::string_view bytes) {
    remove_stale_temporaries(target);
    return write_through_temporary(target, bytes);
}

}  // namespace kf
