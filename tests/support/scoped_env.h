// An environment variable set (or removed) for one test, and put back as it
// was when the test ends.
#pragma once

#include <optional>
#include <string>

namespace kf::test {

class ScopedEnv {
  public:
    // `value` nullopt removes the variable for the test.
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> before_;
};

}  // namespace kf::test
