#pragma once
// The draws of the two mini-games, coded here so that every build gives the same orders: a uniform integer
// draw by rejection over a generator's range, the uniform shuffle that swaps position i with i + j, the
// minimal-standard generator seeded from the clock, and the one process-wide Mersenne Twister (seed 5489)
// that puts the options of a question in order.
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace minigame {

// A value from 0 to n - 1 (n >= 1), each equally likely, from any standard generator.
template <class Generator>
uint64_t uniformBelow(Generator& generator, uint64_t n) {
    const uint64_t range = static_cast<uint64_t>(generator.max() - generator.min()) + 1;
    const uint64_t limit = range - range % n;
    uint64_t value;
    do {
        value = static_cast<uint64_t>(generator() - generator.min());
    } while (value >= limit);
    return value % n;
}

// For each position i from 0 to n - 2, draws j from 0 to n - 1 - i and swaps i with i + j when j is not 0.
template <class T, class Generator>
void uniformShuffle(std::vector<T>& items, Generator& generator) {
    if (items.size() < 2) return;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        std::size_t j = static_cast<std::size_t>(uniformBelow(generator, items.size() - i));
        if (j != 0) std::swap(items[i], items[i + j]);
    }
}

// The low 32 bits of the clock's epoch microseconds.
uint32_t clockSeed();

// Shuffles with a fresh minimal-standard generator (multiplier 48271, modulus 2^31 - 1; a seed that is 0
// modulo the modulus becomes 1, as the generator itself does).
template <class T>
void shuffleWithSeed(std::vector<T>& items, uint32_t seed) {
    std::minstd_rand generator(seed);
    uniformShuffle(items, generator);
}

// The process-wide generator of the options' order; never seeded from the clock.
std::mt19937& optionsGenerator();
// Resets it to its default seed (test isolation: a new process starts the same way).
void resetOptionsGenerator();

}  // namespace minigame
