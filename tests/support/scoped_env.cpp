#include "support/scoped_env.h"

#include <cstdlib>
#include <utility>

namespace kf::test {
namespace {

void put(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
    // An empty value removes a variable on Windows: the tests set none such.
    _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
#endif
}

}  // namespace

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* now = std::getenv(name_.c_str())) before_ = now;
    put(name_, value);
}

ScopedEnv::~ScopedEnv() {
    put(name_, before_);
}

}  // namespace kf::test
