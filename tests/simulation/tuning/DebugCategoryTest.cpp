#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "simulation/tuning/DebugCategory.h"
#include "simulation/tuning/DebugParameter.h"
#include "simulation/tuning/ParameterSets.h"

using namespace Orvex::Corvalis::Debug;

namespace {

// A kind of category of its own, to tell kinds apart.
class SwitchCategory final : public DebugCategory {
public:
    using DebugCategory::DebugCategory;
};

}  // namespace

TEST(DebugCategoryGetValues, ListsTheCategoriesOfOneKindInStoredOrder) {
    const std::vector<const DebugCategory*> all = DebugCategory::GetValues<DebugCategory>();
    EXPECT_EQ(all, DebugCategory::Values().Items());
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(all.front(), &DebugCategory::General());
    EXPECT_EQ(all.back(), &DebugCategory::Gameplay());
    EXPECT_TRUE(DebugCategory::GetValues<SwitchCategory>().empty()) << "no stored category is of that kind";

    const DebugParameters parameters("Test/Parameters", {});
    std::vector<std::unique_ptr<DebugCategory>> list;
    list.push_back(std::make_unique<DebugCategory>("Test/A", "A", parameters));
    list.push_back(std::make_unique<SwitchCategory>("Test/B", "B", parameters));
    list.push_back(std::make_unique<DebugCategory>("Test/C", "C", parameters));
    list.push_back(std::make_unique<SwitchCategory>("Test/D", "D", parameters));
    const DebugCategories mixed(std::move(list));

    const std::vector<const SwitchCategory*> switches = mixed.ItemsOf<SwitchCategory>();
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[0]->Id(), "Test/B");
    EXPECT_EQ(switches[1]->Id(), "Test/D");
    EXPECT_EQ(mixed.ItemsOf<DebugCategory>().size(), 4u) << "every kind is a category";
}

TEST(DebugParameterIndirectReference, ResolvesByIdentifiersAndGivesNullForWhatIsMissing) {
    struct Case {
        const char* name;
        DebugParameterIndirectReference reference;
        const DebugParameter* expected;
    };
    const Case cases[] = {
        {"a parameter of its collection",
         {"DebugParameters/Ball", "Ball/BallGravity"},
         &BallParameters::BallGravity()},
        {"an int parameter", {"DebugParameters/General", "General/MaxScore"}, &GeneralParameters::MaxScore()},
        {"the parameter in another collection", {"DebugParameters/General", "Ball/BallGravity"}, nullptr},
        {"no such collection", {"DebugParameters/Nothing", "Ball/BallGravity"}, nullptr},
        {"no such parameter", {"DebugParameters/Ball", "Ball/Nothing"}, nullptr},
        {"an asset name is no identifier", {"DebugParameters/Ball", "BallGravity"}, nullptr},
        {"empty", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reference.Get(), c.expected);
    }

    const DebugParameterIndirectReference gravity("DebugParameters/Ball", "Ball/BallGravity");
    EXPECT_EQ(gravity.Get<DebugFloatParameter>(), &BallParameters::BallGravity());
    EXPECT_EQ(gravity.Get<DebugIntParameter>(), nullptr) << "a parameter of another kind";
}

TEST(DebugCategoryIndirectReference, ResolvesByIdentifierAndGivesNullForWhatIsMissing) {
    EXPECT_EQ(DebugCategoryIndirectReference("DebugCategory/Ball").Get(), &DebugCategory::Ball());
    EXPECT_EQ(DebugCategoryIndirectReference("DebugCategory/Bot").Get<DebugCategory>(),
              &DebugCategory::Bot());
    EXPECT_EQ(DebugCategoryIndirectReference("DebugCategory/Ball").Get<SwitchCategory>(), nullptr);
    EXPECT_EQ(DebugCategoryIndirectReference("DebugParameters/Ball").Get(), nullptr);
    EXPECT_EQ(DebugCategoryIndirectReference().Get(), nullptr);
    EXPECT_EQ(DebugCategoryIndirectReference::CollectionIdentifier(), "DebugCategories");
}
