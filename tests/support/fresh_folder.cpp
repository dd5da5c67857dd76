/*
 * Gives a test a uniquely named directory under the system's temporary folder and makes it the
 * process's working directory for the object's lifetime. That directory is shared by the whole
 * process, so nested folders must end in reverse order.
 */
#include "support/fresh_folder.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>

namespace kf::test {
namespace fs = std::filesystem;

FreshFolder::FreshFolder() : previous_(fs::current_path()) {
    static std::atomic<unsigned> made{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The counter keeps names apart within one process, the clock and random number between
    // processes.
    path_ = fs::temp_directory_path() /
            ("kf-test-" + std::to_string(stamp) + "-" + std::to_string(std::random_device{}()) +
             "-" + std::to_string(made++));
    fs::create_directories(path_);
    fs::current_path(path_);
}

FreshFolder::~FreshFolder() {
    std::error_code ignored;
    // Leaves the folder before removing it, since Windows refuses to delete a current directory.
    // The error codes keep the destructor from throwing.
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

std::string FreshFolder::read(const fs::path& file) const {
    std::ifstream in(path_ / file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void FreshFolder::write(const fs::path& file, const std::string& content) const {
    if (file.has_parent_path()) fs::create_directories(path_ / file.parent_path());
    std::ofstream(path_ / file, std::ios::binary) << content;
}

}  // namespace kf::test
