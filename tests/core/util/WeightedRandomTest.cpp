/*
 * Checks the weighted pick against random values chosen by the test. The fixture installs a
 * scripted source in the engine, and each test sets the next value before it asks for a pick, so
 * the result can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/util/WeightedRandom.h"
#include "platform/engine/Random.h"
#include "support/EngineFixture.h"

namespace Orvex::Core {
namespace {

// Plays the engine's random numbers from a script.
class ScriptedRandom final : public Platform::IRandomSource {
public:
    void InitState(std::int32_t) override {}
    float Value() override { return nextValue; }
    float Range(float min, float max) override { return min + (max - min) * nextValue; }
    std::int32_t Range(std::int32_t min, std::int32_t) override { return min + nextIndex; }

    float nextValue = 0;
    std::int32_t nextIndex = 0;
};

class WeightedRandomTest : public CorvaTest::EngineTest {
protected:
    // The member is already constructed when the constructor body runs, so the engine receives the
    // address of a live object.
    WeightedRandomTest() { GetEngine().SetRandomSource(&random); }
    ScriptedRandom random;
};

TEST_F(WeightedRandomTest, PicksTheItemWhoseWeightCoversTheRandomPoint) {
    // The weights add up to 8, so value 0.125 gives point 1. That uses up "a" exactly and belongs
    // to "b". Value 0.5 gives point 4, the end of "b", and passes over the empty "c" to "d".
    const std::vector<Tuple<std::string, float>> options = {
        {"a", 1.0f}, {"b", 3.0f}, {"c", 0.0f}, {"d", 4.0f}};
    const std::vector<std::pair<float, std::string>> cases = {{0.0f, "a"},  {0.12f, "a"}, {0.125f, "b"},
                                                              {0.49f, "b"}, {0.5f, "d"},  {0.99f, "d"}};
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        random.nextValue = value;
        EXPECT_EQ(Random::GetWeightedRandom(options), expected);
    }
}

TEST_F(WeightedRandomTest, ZeroWeightItemIsNeverPickedBelowOne) {
    const std::vector<Tuple<int, float>> zeroFirst = {{1, 0.0f}, {2, 1.0f}};
    const std::vector<Tuple<int, float>> zeroLast = {{1, 1.0f}, {2, 0.0f}};
    // Value 0 is the critical one for a leading zero weight: the point lies at the very start of
    // the list.
    for (float value : {0.0f, 0.5f, 0.999f}) {
        random.nextValue = value;
        EXPECT_EQ(Random::GetWeightedRandom(zeroFirst), 2);
        EXPECT_EQ(Random::GetWeightedRandom(zeroLast), 1);
    }
}

TEST_F(WeightedRandomTest, FallsBackToAUniformPickWhenTheWalkEndsWithoutOne) {
    const std::vector<Tuple<int, float>> options = {{1, 1.0f}, {2, 1.0f}, {3, 1.0f}};
    random.nextValue = 1.0f;  // r equals the total: no weight exceeds what is left
    // The uniform pick takes its index from the integer Range, so 1 means the second item.
    random.nextIndex = 1;
    EXPECT_EQ(Random::GetWeightedRandom(options), 2);
    EXPECT_THROW((void)Random::GetWeightedRandom(std::vector<Tuple<int, float>>{}), std::invalid_argument);
}

}  // namespace
}  // namespace Orvex::Core
