#pragma once

#include <cstdint>

namespace Platform {

// The engine's shared random numbers. Implementations are used from the main
// thread only.
class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    virtual void InitState(std::int32_t seed) = 0;
    // A float in [0, 1], both ends possible.
    [[nodiscard]] virtual float Value() = 0;
    // A float in [min, max], both ends possible.
    [[nodiscard]] virtual float Range(float min, float max) = 0;
    // An integer in [min, max); min when max <= min.
    [[nodiscard]] virtual std::int32_t Range(std::int32_t min, std::int32_t max) = 0;
};

// Xorshift128 seeded from a 32-bit seed: the same seed gives the same numbers
// on every machine.
class XorShiftRandom final : public IRandomSource {
public:
    explicit XorShiftRandom(std::int32_t seed = 0) { InitState(seed); }

    void InitState(std::int32_t seed) override;
    [[nodiscard]] float Value() override;
    [[nodiscard]] float Range(float min, float max) override;
    [[nodiscard]] std::int32_t Range(std::int32_t min, std::int32_t max) override;
    [[nodiscard]] std::uint32_t NextUInt();

private:
    std::uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

// Static facade over the current engine's random source.
class Random {
public:
    static void InitState(std::int32_t seed);
    [[nodiscard]] static float Value();
    [[nodiscard]] static float Range(float min, float max);
    [[nodiscard]] static std::int32_t Range(std::int32_t min, std::int32_t max);
};

}  // namespace Platform
