/*
 * Generates numbers from four 32-bit words of state that InitState derives from the seed. Both
 * Range overloads and Value draw through NextUInt, so their calls share and advance one sequence.
 */
#include "platform/engine/Random.h"

#include "platform/engine/Engine.h"

namespace Platform {

void XorShiftRandom::InitState(std::int32_t seed) {
    x_ = static_cast<std::uint32_t>(seed);
    // The added 1 keeps the state from being all zero, which xorshift could never leave: seed 0
    // gives x_ = 0 but y_ = 1.
    y_ = x_ * 1812433253u + 1u;
    z_ = y_ * 1812433253u + 1u;
    w_ = z_ * 1812433253u + 1u;
}

std::uint32_t XorShiftRandom::NextUInt() {
    std::uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
}

float XorShiftRandom::Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }

float XorShiftRandom::Range(float min, float max) {
    float t = Value();
    return min + (max - min) * t;
}

std::int32_t XorShiftRandom::Range(std::int32_t min, std::int32_t max) {
    // Returns without drawing, so the sequence does not advance.
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow 32. For Range(5, 8) the span is 3, and a
    // draw of 10 gives 5 + 10 % 3 = 6.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(min) + NextUInt() % span);
}

void Random::InitState(std::int32_t seed) { Engine::Current().RandomSource().InitState(seed); }
float Random::Value() { return Engine::Current().RandomSource().Value(); }
float Random::Range(float min, float max) { return Engine::Current().RandomSource().Range(min, max); }
std::int32_t Random::Range(std::int32_t min, std::int32_t max) {
    return Engine::Current().RandomSource().Range(min, max);
}

}  // namespace Platform
