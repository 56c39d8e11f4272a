#pragma once

#include <cstdint>

namespace Orvex::Tornel::Physics {

// The seed holder of a match state: two 32-bit words of a multiply-with-carry
// generator. The fixed step reseeds it with the frame number before every
// frame; no rule draws from it, so its words are the whole of its behaviour.
class RandomGenerator {
public:
    static constexpr std::uint32_t DefaultZ = 362436069;
    static constexpr std::uint32_t DefaultW = 521288629;

    // Seed 0 restores both default words. Otherwise the word (seed >> 16), as
    // unsigned 32 bits, replaces m_w unless it is 0, and the low 32 bits of the
    // seed replace m_z unless they are 0.
    constexpr void SetSeed(std::int64_t seed) noexcept {
        if (seed == 0) {
            m_z = DefaultZ;
            m_w = DefaultW;
            return;
        }
        SetSeed(static_cast<std::uint32_t>(seed >> 16), static_cast<std::uint32_t>(seed));
    }
    // u replaces m_w and v replaces m_z, each unless it is 0.
    constexpr void SetSeed(std::uint32_t u, std::uint32_t v) noexcept {
        if (u != 0) m_w = u;
        if (v != 0) m_z = v;
    }

    [[nodiscard]] constexpr std::uint32_t Z() const noexcept { return m_z; }
    [[nodiscard]] constexpr std::uint32_t W() const noexcept { return m_w; }

    friend constexpr bool operator==(const RandomGenerator&, const RandomGenerator&) noexcept = default;

private:
    std::uint32_t m_z = DefaultZ;
    std::uint32_t m_w = DefaultW;
};

}  // namespace Orvex::Tornel::Physics
