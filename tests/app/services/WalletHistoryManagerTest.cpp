#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewsFixture.h"
#include "app/services/WalletHistoryManager.h"
#include "platform/engine/GameObject.h"

namespace ViewsTest {
namespace {

using Corvalis::Services::WalletHistoryManager;

// The history is one table for the application's life, so each case reads
// what it added after the entries it found.
class WalletHistoryManagerTest : public ViewsTest {
protected:
    // The "from→to" texts of the product's entries after the first `skip`.
    static std::vector<std::string> EntriesOf(const std::string& product, std::size_t skip) {
        std::vector<std::string> texts;
        const auto& history = WalletHistoryManager::ProductIdToAmountChangeHistory();
        const auto it = history.find(product);
        if (it == history.end()) return texts;
        for (std::size_t i = skip; i < it->second.size(); ++i) {
            texts.push_back(std::to_string(it->second[i]->FromValue()) + "->" +
                            std::to_string(it->second[i]->Value()));
        }
        return texts;
    }
    static std::size_t CountOf(const std::string& product) {
        const auto& history = WalletHistoryManager::ProductIdToAmountChangeHistory();
        const auto it = history.find(product);
        return it == history.end() ? 0 : it->second.size();
    }
};

TEST_F(WalletHistoryManagerTest, KeepsEachProductsChangesInArrivalOrderWhileEnabled) {
    const std::size_t coins = CountOf("coin");
    const std::size_t gems = CountOf("gem");
    auto* manager = Platform::GameObject::Create("History")->AddComponent<WalletHistoryManager>();
    ASSERT_TRUE(manager->IsSubscribed());

    Hold({{"coin", 100}, {"gem", 7}});
    Hold({{"coin", 150}});
    EXPECT_EQ(EntriesOf("coin", coins), (std::vector<std::string>{"0->100", "100->150"}));
    EXPECT_EQ(EntriesOf("gem", gems), (std::vector<std::string>{"0->7"}));

    // Disabled: nothing is recorded; enabled again: recording resumes.
    manager->SetEnabled(false);
    Hold({{"coin", 180}});
    manager->SetEnabled(true);
    Hold({{"coin", 200}});
    EXPECT_EQ(EntriesOf("coin", coins), (std::vector<std::string>{"0->100", "100->150", "180->200"}));

    // The table outlives the manager.
    Platform::Object::DestroyImmediate(manager->GetGameObject());
    Hold({{"coin", 210}});
    EXPECT_EQ(CountOf("coin"), coins + 3);
}

TEST_F(WalletHistoryManagerTest, StaysInItsOwnScene) {
    auto* manager = WalletHistoryManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject()->Parent(), nullptr);
}

}  // namespace
}  // namespace ViewsTest
