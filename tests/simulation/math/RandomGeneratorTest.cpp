/*
 * Covers how seeds are turned into the generator's two 32-bit words, either from one 64-bit number
 * or from a pair.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "simulation/math/RandomGenerator.h"

using Orvex::Tornel::Physics::RandomGenerator;

TEST(RandomGenerator, SeedsReplaceOnlyTheirNonZeroWords) {
    constexpr std::uint32_t W = 111;
    constexpr std::uint32_t Z = 222;
    struct Case {
        const char* name;
        std::int64_t seed;
        std::uint32_t w;
        std::uint32_t z;
    };
    // Z takes the low 32 bits and W the 32 bits starting at bit 16, so the two overlap: 65536
    // gives W = 1 and Z = 65536. A word that comes out as 0 keeps its old value, except that seed
    // 0 resets both.
    const Case cases[] = {
        {"0 restores the defaults", 0, RandomGenerator::DefaultW, RandomGenerator::DefaultZ},
        {"5: the high word is 0", 5, W, 5},
        {"65536: both words", 65536, 1, 65536},
        {"2^32: the low 32 bits are 0", std::int64_t{1} << 32, 65536, Z},
        {"-1: every bit set", -1, 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RandomGenerator generator;
        // Words unlike the defaults, so that "kept" and "reset" can be told apart.
        generator.SetSeed(W, Z);
        generator.SetSeed(c.seed);
        EXPECT_EQ(generator.W(), c.w);
        EXPECT_EQ(generator.Z(), c.z);
    }
}

TEST(RandomGenerator, StartsWithTheDefaultWordsAndTakesPairs) {
    RandomGenerator generator;
    EXPECT_EQ(generator.Z(), 362436069u);
    EXPECT_EQ(generator.W(), 521288629u);
    generator.SetSeed(7u, 0u);
    EXPECT_EQ(generator.W(), 7u);
    EXPECT_EQ(generator.Z(), 362436069u) << "a zero word is left alone";
}
