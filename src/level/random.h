// The game's one source of chance, which the level kit hands to the levels:
// seeded from the clock at every pass of the menu, as the game has always
// done, and by the tests with a seed of their own. The engine is specified
// by the standard, so a seed draws the same numbers on every platform.
#pragma once

#include <random>

namespace kf {

class RandomSource {
  public:
    void seed(unsigned value) { engine_.seed(value); }
    // A number from 1 to `most`, each as likely as the others but for the
    // engine's own slight lean.
    int one_to(int most);

  private:
    std::minstd_rand engine_;
};

RandomSource& random_source();

}  // namespace kf
