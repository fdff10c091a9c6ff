/*
 * Derives repeatable random streams from a seed, a name and an index. The constructor hashes the
 * name, mixes it with seed and index, and expands the result into the four state words; each draw
 * then advances that state, so the order and number of draws decide what later calls return.
 */
#pragma once
// Own pseudo-random streams, so the content is identical on every standard library.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace content {

inline std::uint64_t splitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// xoshiro256** seeded by SplitMix64; one stream per purpose: hash(seed, name, index).
class Stream {
public:
    Stream(std::uint64_t seed, const std::string& name, std::uint64_t index = 0) {
        std::uint64_t h = 0xCBF29CE484222325ULL;  // FNV-1a over the name
        for (unsigned char c : name) h = (h ^ c) * 0x100000001B3ULL;
        std::uint64_t state = seed ^ (h * 0x9E3779B97F4A7C15ULL) ^ (index * 0xD1B54A32D192ED03ULL);
        for (auto& word : s_) word = splitMix64(state);
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // Uniform in [0, n), by rejection; n > 0.
    std::uint64_t uniform(std::uint64_t n) {
        // The limit is a multiple of n, so below it each remainder is equally likely. With n = 10
        // the largest 64-bit value leaves 5, and draws from limit upwards are repeated.
        const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % n);
        std::uint64_t x;
        do x = next();
        while (x >= limit);
        return x % n;
    }

    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

    template <typename T>
    void shuffle(std::vector<T>& v) {
        // Fisher-Yates from the back: position i - 1 swaps with one of the first i. Sizes 0 and 1
        // draw nothing.
        for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[uniform(i)]);
    }

    template <typename T>
    void shuffle(std::basic_string<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[uniform(i)]);
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t s_[4];
};

}  // namespace content
