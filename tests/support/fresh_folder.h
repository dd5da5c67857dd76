// A test's own empty working folder: the constructor makes it and enters it,
// the destructor goes back and removes it, so that files the game writes
// beside itself never meet another test's.
#pragma once

#include <filesystem>
#include <string>

namespace kf::test {

class FreshFolder {
  public:
    FreshFolder();
    ~FreshFolder();
    FreshFolder(const FreshFolder&) = delete;
    FreshFolder& operator=(const FreshFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The whole content of a file in the folder; empty when it is missing.
    std::string read(const std::filesystem::path& file) const;
    void write(const std::filesystem::path& file, const std::string& content) const;

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace kf::test
