#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ViewsFixture.h"
#include "core/persistence/UserService.h"
#include "platform/engine/GameObject.h"
#include "services/WalletHistoryManager.h"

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

// A user facade that raises the replacement events around each assignment,
// as every implementation does, and keeps nothing on disk.
class SignallingUsers final : public Orvex::User::IUserService {
public:
    SignallingUsers() { Orvex::User::UserService::SetImplementation(this); }
    ~SignallingUsers() override { Orvex::User::UserService::SetImplementation(nullptr); }
    SignallingUsers(const SignallingUsers&) = delete;
    SignallingUsers& operator=(const SignallingUsers&) = delete;

    [[nodiscard]] Orvex::User::UserRecord GetUserData() const override { return record; }
    void SetUserData(Orvex::User::UserRecord next) override {
        const Orvex::User::UserRecord previous = record;
        Orvex::User::UserService::SignalUserWillUpdate(previous, next);
        record = std::move(next);
        Orvex::User::UserService::SignalUserUpdated(previous, record);
    }
    [[nodiscard]] Orvex::User::UserRecord GetUser() const override { return record; }
    void SetUser(Orvex::User::UserRecord next) override { SetUserData(std::move(next)); }

private:
    Orvex::User::UserRecord record;
};

Orvex::User::UserRecord UserRecordOf(const std::string& userId, const std::string& displayName = "") {
    auto record = std::make_shared<Orvex::User::UserData>();
    record->UserId = userId;
    record->UserDisplayName = displayName;
    return record;
}

// One user's wallet changes never reach the next user's screens: the table
// empties whenever the signed-in user becomes another one, a log-out
// included, with or without a manager, and keeps its entries through a new
// record of the same user.
TEST_F(WalletHistoryManagerTest, EmptiesWhenTheSignedInUserChanges) {
    const auto& history = WalletHistoryManager::ProductIdToAmountChangeHistory();
    SignallingUsers users;
    users.SetUserData(UserRecordOf("player-a"));
    auto* manager = Platform::GameObject::Create("History")->AddComponent<WalletHistoryManager>();
    const std::size_t coins = CountOf("coin");
    Hold({{"coin", 100}, {"gem", 3}});

    users.SetUserData(UserRecordOf("player-a", "Ada"));
    EXPECT_EQ(EntriesOf("coin", coins), std::vector<std::string>{"0->100"});

    users.SetUserData(UserRecordOf("player-b"));
    EXPECT_TRUE(history.empty());
    Hold({{"coin", 40}});
    EXPECT_EQ(EntriesOf("coin", 0), std::vector<std::string>{"100->40"});
    EXPECT_EQ(CountOf("gem"), 0u);

    Platform::Object::DestroyImmediate(manager->GetGameObject());
    users.SetUserData(nullptr);
    EXPECT_TRUE(history.empty());
}

TEST_F(WalletHistoryManagerTest, StaysInItsOwnScene) {
    auto* manager = WalletHistoryManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject()->Parent(), nullptr);
}

}  // namespace
}  // namespace ViewsTest
