// The game's website chosen for one test, and put back as it was when the
// test ends. Every test plays a game with the site test_site unless it
// chooses another.
#pragma once

#include <optional>
#include <string>

namespace kf::test {

inline constexpr const char* test_site = "http://site.test";

class ScopedSite {
  public:
    // "" for a game without a site; nullopt for the build's own.
    explicit ScopedSite(std::optional<std::string> site);
    ~ScopedSite();
    ScopedSite(const ScopedSite&) = delete;
    ScopedSite& operator=(const ScopedSite&) = delete;

  private:
    std::string before_;
};

}  // namespace kf::test
