#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RemoteTestSupport.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "support/FakeUserService.h"
#include "wallet/DefaultQbxService.h"

using namespace RemoteTest;

namespace {

// The wallet service over the remote backend and the store fake: a store
// purchase is validated by the server's answer, finished by the store, and
// its waiter gets the update the answer left with the backend.
class RemoteBackendServiceTest : public RemoteBackendTest {
protected:
    RemoteBackendServiceTest() {
        auto user = std::make_shared<Orvex::User::UserData>();
        user->UserId = "user-7";
        users.SetUser(user);
    }
    void TearDown() override {
        service.reset();
        RemoteBackendTest::TearDown();
    }

    CorvaTest::FakeUserService users;
    std::unique_ptr<DefaultQbxService> service =
        std::make_unique<DefaultQbxService>(&catalogue, &backend, &store, &users);
};

TEST_F(RemoteBackendServiceTest, StorePurchaseIsValidatedFinishedAndGivesTheServersUpdate) {
    std::vector<QbxUpdate> raised;
    Platform::Subscription updates =
        service->OnUpdateEvent([&](const QbxUpdate& update) { raised.push_back(update); });
    Platform::Task<QbxUpdate> task =
        service->StartTransaction(catalogue.GetTransaction("gems_pack"), AssociatedData("offer", "shop"));
    ASSERT_EQ(store.purchaseCalls.size(), 1u);

    auto request = store.Deliver("com.corva.gems");
    ASSERT_NE(request, nullptr);
    Frames(2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(static_cast<int>(sent[0].message.for_case()), 2);
    EXPECT_EQ(sent[0].message.inapp_purchase_req().inapp_purchase_id(), "gems_pack");
    EXPECT_EQ(sent[0].message.inapp_purchase_req().placement(), "shop");
    EXPECT_FALSE(request->IsAnswered());

    (void)Receive(1, InAppAnswer("gems_pack", pb::InappPurchaseResponse::OK, {{"gems", "amount", 100}}));
    Frames(2);
    EXPECT_TRUE(request->IsAnswered());
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    const QbxUpdate& update = task.GetResult();
    ASSERT_NE(update.TransactionResult, nullptr);
    EXPECT_TRUE(update.TransactionResult->Success);
    EXPECT_EQ(DescribeChanges(update.Changes), "gems.amount 0->100");
    EXPECT_EQ(Held("gems"), 100);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].Changes, update.Changes);
    EXPECT_EQ(store.OpenPurchases(), 0u);
}

TEST_F(RemoteBackendServiceTest, ClosingWhileValidatingLeavesThePurchaseUnfinished) {
    Platform::Task<QbxUpdate> task =
        service->StartTransaction(catalogue.GetTransaction("gems_pack"), std::nullopt);
    auto request = store.Deliver("com.corva.gems");
    Frames(2);
    ASSERT_EQ(sent.size(), 1u);
    Orvex::Core::GlobalEventDispatcher::Publish(
        Orvex::Corvalis::Events::Network::OnConnectionClosingEvent(0));
    Frames(2);
    // NotProcessed: the store purchase is neither finished nor failed, so the
    // store hands it over again at the next start.
    EXPECT_FALSE(request->IsAnswered());
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(backend.PendingInAppPurchaseCount(), 0u);
}

}  // namespace
