/*
 * Turns the clock's microseconds into a 32-bit seed and holds the generator that orders the
 * options, which keeps its state between questions.
 */
#include "minigames/MiniGameRandom.h"

#include "engine/base/Clock.h"

namespace minigame {

namespace {
std::mt19937 gOptions;  // default seed 5489
}  // namespace

uint32_t clockSeed() { return static_cast<uint32_t>(static_cast<uint64_t>(engine::clock().nowMicros())); }

std::mt19937& optionsGenerator() { return gOptions; }

void resetOptionsGenerator() { gOptions.seed(std::mt19937::default_seed); }

}  // namespace minigame
