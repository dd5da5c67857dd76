// Types a story of 200 code-page bytes with the real terminal, for the pace
// benchmark: 50 double-byte glyphs and 100 letters, so 200 steps of 30 ms.
#include <string>

#include "console/platform.h"
#include "ui/ops.h"

int main() {
    std::unique_ptr<kf::Terminal> terminal =
        kf::open_platform_terminal(kf::settings_from_environment());
    std::string story;
    for (int i = 0; i < 10; ++i) story += "翠鸟迷途记";
    story += std::string(100, 'a');
    kf::print(*terminal, story);
    return 0;
}
