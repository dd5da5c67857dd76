/*
 * Draws numbers from one engine that all callers of random_source() share.
 */
#include "level/random.h"

namespace kf {

int RandomSource::one_to(int most) {
    // `most` must not be zero, which would divide by zero.
    return static_cast<int>(engine_() % static_cast<unsigned>(most)) + 1;
}

RandomSource& random_source() {
    static RandomSource source;
    return source;
}

}  // namespace kf
