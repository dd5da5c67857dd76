#include "support/scoped_site.h"

#include <utility>

#include "shell/feed.h"

namespace kf::test {
namespace {

// The tests play a game that has a website, whatever the build's own
// setting (a package may have none); those of a game without one say so.
const bool site_chosen = [] {
    set_site(test_site);
    return true;
}();

}  // namespace

ScopedSite::ScopedSite(std::optional<std::string> site) : before_(site_base()) {
    set_site(std::move(site));
}

ScopedSite::~ScopedSite() {
    set_site(before_);
}

}  // namespace kf::test
