// A small deterministic generator (SplitMix64) for the effects' fixed
// pseudo-random orders: the same seed gives the same sequence on every
// build, unlike the standard library's distributions.
#pragma once
#include <cstdint>

namespace qv::effects {

class PseudoRandom {
public:
    explicit PseudoRandom(uint64_t seed) : state_(seed) {}

    uint32_t Next() {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return uint32_t((z ^ (z >> 31)) >> 32);
    }

    // A value in [0, bound); bound must not be 0.
    uint32_t Below(uint32_t bound) { return uint32_t(uint64_t(Next()) * bound >> 32); }

private:
    uint64_t state_;
};

}  // namespace qv::effects
