/*
 * Checks how the wallet service steers a purchase between a backend, which decides and validates,
 * and a store, which sells. Soft purchases finish within the starting call, while store purchases
 * stay pending until the store fake delivers, cancels or fails them; a delivery goes to the
 * backend for validation first. A test sets the doubles' answers, starts a transaction, triggers
 * the store's outcome, and then compares the returned task with the updates raised. The fixture
 * builds the service on first use, so anything the service reads while it is built has to be set
 * beforehand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "support/CoreFixture.h"
#include "support/FakeInAppPurchasesService.h"
#include "support/FakeUserService.h"
#include "wallet/DefaultQbxService.h"

using namespace Orvex::Qbx;
using Orvex::InAppPurchasing::PurchaseRequestResult;
using ServiceTest::Describe;

namespace {

// The service over the catalogue, the scripted backend and the store fake,
// with a signed-in user; records every update raised.
class DefaultQbxServiceTest : public CorvaTest::CoreTest {
protected:
    // The user must be known before a store purchase starts, because its id is passed to the store
    // as the application username.
    DefaultQbxServiceTest() {
        auto user = std::make_shared<Orvex::User::UserData>();
        user->UserId = "user-7";
        users.SetUser(user);
        catalogue.AddSoft("buy_card", {{"card_a", "amount", 1}}, {{"coins", "amount", 100}});
        catalogue.AddStore("gems_pack", "com.corva.gems");
    }
    void TearDown() override {
        // The service holds raw pointers to the doubles and may have handlers on the store, so it
        // goes before the base fixture is taken down.
        service.reset();
        CoreTest::TearDown();
    }

    // Building on first use lets a test change the doubles beforehand, such as turning off receipt
    // processing. Later calls return the same service, so the subscription is made once and no
    // update is recorded twice.
    DefaultQbxService& Service() {
        if (service == nullptr) {
            service = std::make_unique<DefaultQbxService>(&catalogue, &backend, &store, &users);
            updates = service->OnUpdateEvent([this](const QbxUpdate& update) { raised.push_back(update); });
        }
        return *service;
    }
    // The name is looked up in the catalogue at the moment of the call, so a test has to add its
    // transaction first.
    Platform::Task<QbxUpdate> Start(const std::string& name,
                                    std::optional<AssociatedData> data = std::nullopt) {
        return Service().StartTransaction(catalogue.GetTransaction(name), std::move(data));
    }

    ServiceTest::Catalogue catalogue;
    ServiceTest::Backend backend;
    CorvaTest::FakeInAppPurchasesService store;
    CorvaTest::FakeUserService users;
    std::unique_ptr<DefaultQbxService> service;
    Platform::Subscription updates;
    std::vector<QbxUpdate> raised;
};

// Each row stops the purchase at a different early check. The expected text names the error family
// and the number of its type: "Soft/2" is InsufficientFunds of the soft purchase errors. What the
// rows share is that the task completes at once, keeps the caller's data and raises nothing.
TEST_F(DefaultQbxServiceTest, EarlyResultsFailWithoutRaisingAnUpdate) {
    struct Case {
        const char* name;
        const char* transaction;
        bool withBackend;
        bool withStore;
        bool canPerform;
        PurchaseRequestResult answer;
        std::string error;
    };
    const auto ok = PurchaseRequestResult::OK;
    const Case cases[] = {
        {"absent transaction", nullptr, true, true, true, ok, "General/1"},
        {"no backend", "buy_card", false, true, true, ok, "General/2"},
        {"backend refuses", "buy_card", true, true, false, ok, "Soft/2"},
        {"store path without a store", "gems_pack", true, false, true, ok, "General/2"},
        {"store answers Invalid", "gems_pack", true, true, true, PurchaseRequestResult::Invalid,
         "PreInApp/3"},
        {"store answers Unknown", "gems_pack", true, true, true, PurchaseRequestResult::Unknown,
         "PreInApp/3"},
        {"store answers NotAllowed", "gems_pack", true, true, true, PurchaseRequestResult::NotAllowed,
         "PreInApp/4"},
        {"store answers Error", "gems_pack", true, true, true, PurchaseRequestResult::Error, "PreInApp/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own doubles and service, so the counters below start from zero. The
        // error is set for all rows but matters in the row where the backend refuses.
        ServiceTest::Backend caseBackend;
        caseBackend.canPerform = c.canPerform;
        caseBackend.canPerformError =
            MakeError<SoftPurchaseTransactionError>(SoftPurchaseTransactionErrorType::InsufficientFunds);
        CorvaTest::FakeInAppPurchasesService caseStore;
        caseStore.purchaseAnswer = c.answer;
        DefaultQbxService caseService(&catalogue, c.withBackend ? &caseBackend : nullptr,
                                      c.withStore ? &caseStore : nullptr, &users);
        int raisedCount = 0;
        auto counting = caseService.OnUpdateEvent([&](const QbxUpdate&) { ++raisedCount; });
        // The first row has no transaction name and passes a null transaction, which must come
        // back as a failed result and not as an exception.
        const TransactionPtr transaction = c.transaction ? catalogue.GetTransaction(c.transaction) : nullptr;

        Platform::Task<QbxUpdate> task =
            caseService.StartTransaction(transaction, AssociatedData("shop", "tab"));
        // No frame is stepped before this check, so these failures have to be complete when
        // StartTransaction returns.
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        const QbxUpdate update = task.GetResult();
        EXPECT_FALSE(update.TransactionResult->Success);
        EXPECT_EQ(Describe(update.TransactionResult->Error), c.error);
        EXPECT_TRUE(SameEntity(update.TransactionResult->Transaction, transaction));
        ASSERT_TRUE(update.AssociatedData.has_value());
        EXPECT_EQ(update.AssociatedData->Context, "shop");
        EXPECT_EQ(update.Changes, nullptr);
        EXPECT_EQ(raisedCount, 0);
        // The backend was never told to perform a soft purchase, not even in the row where it was
        // asked for permission and refused.
        EXPECT_EQ(caseBackend.softCalls, 0);
    }
}

// The payload carries the context and placement as JSON text: what is not
// UTF-8 cannot go into it, and the purchase fails before the store is asked.
TEST_F(DefaultQbxServiceTest, ContextOrPlacementThatIsNotUtf8FailsThePurchaseCleanly) {
    // The three texts break UTF-8 in different ways: 80 continues a sequence that never began, E2
    // 82 is the first two bytes of a three-byte sequence, and ED A0 80 would encode the surrogate
    // U+D800. Both the context and the placement are covered.
    const struct {
        const char* name;
        AssociatedData data;
    } cases[] = {
        {"stray continuation byte in the context", AssociatedData(std::string("shop \x80"), "tab")},
        {"truncated sequence in the placement", AssociatedData("shop", std::string("tab \xE2\x82"))},
        {"encoded surrogate in the context", AssociatedData(std::string("\xED\xA0\x80"), std::nullopt)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::Task<QbxUpdate> task = Start("gems_pack", c.data);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        const QbxUpdate update = task.GetResult();
        EXPECT_FALSE(update.TransactionResult->Success);
        EXPECT_EQ(Describe(update.TransactionResult->Error), "PreInApp/0");
        EXPECT_TRUE(SameEntity(update.TransactionResult->Transaction, catalogue.GetTransaction("gems_pack")));
        ASSERT_TRUE(update.AssociatedData.has_value());
        // The broken text still comes back unchanged in the associated data; the restriction
        // applies to the payload for the store alone.
        EXPECT_EQ(update.AssociatedData->Context, c.data.Context);
        // Calling the serializer directly throws, whereas the same data passed to StartTransaction
        // gave a failed result above. The service therefore has to turn this exception into the
        // PreInApp/0 error itself.
        try {
            (void)DefaultQbxService::SerializeUserData({catalogue.GetTransaction("gems_pack"), c.data});
            ADD_FAILURE() << "written";
        } catch (const Platform::ArgumentException& error) {
            EXPECT_STREQ(error.what(), DefaultQbxService::InvalidTextMessage);
        }
    }
    // Checked after the loop, so this covers all three texts: none reached registration or
    // purchase.
    EXPECT_TRUE(store.registerCalls.empty());
    EXPECT_TRUE(store.purchaseCalls.empty());
    EXPECT_TRUE(raised.empty());

    // Well-formed text of any script goes through.
    Platform::Task<QbxUpdate> bought =
        Start("gems_pack", AssociatedData("tienda \xC3\xA9t\xC3\xA9", "\xE2\x82\xAC"));
    // The placement is E2 82 AC, the complete form of the sequence cut short above. The purchase
    // now waits for the store, so the pending task is the sign that it got through.
    EXPECT_FALSE(bought.IsCompleted());
    EXPECT_EQ(store.purchaseCalls.size(), 1u);
}

TEST_F(DefaultQbxServiceTest, SoftPurchaseRaisesAndReturnsTheBackendsUpdate) {
    // The container is compared by pointer below, so the task and the raised update must both pass
    // on the backend's own object and not a copy.
    backend.softChanges = std::make_shared<ChangeContainer>();
    Platform::Task<QbxUpdate> task = Start("buy_card");
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(task.GetResult().TransactionResult->Success);
    EXPECT_EQ(task.GetResult().Changes, backend.softChanges);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].Changes, backend.softChanges);
    EXPECT_TRUE(store.purchaseCalls.empty());
}

// A product of unknown type cannot be put in any registration list, so the purchase fails before
// the store is called.
TEST_F(DefaultQbxServiceTest, UnknownStoreTypeFailsWithoutTheStoreAndIsBoughtOnceRegistered) {
    auto inApp = catalogue.AddStore("odd_pack", "com.corva.odd", InAppPurchaseType::Unknown);
    Platform::Task<QbxUpdate> refused = Start("odd_pack");
    ASSERT_TRUE(refused.IsCompletedSuccessfully());
    EXPECT_EQ(Describe(refused.GetResult().TransactionResult->Error), "PreInApp/1");
    EXPECT_TRUE(store.registerCalls.empty());
    EXPECT_TRUE(store.purchaseCalls.empty());

    // Once the store lists the id as registered, the registration step is skipped and the type is
    // no longer needed. The same transaction then goes straight to the purchase.
    store.registered.insert("com.corva.odd");
    Platform::Task<QbxUpdate> bought = Start("odd_pack");
    EXPECT_FALSE(bought.IsCompleted());
    ASSERT_EQ(store.purchaseCalls.size(), 1u);
    EXPECT_EQ(store.purchaseCalls[0].productId, "com.corva.odd");
}

// Each type must land in its own list and leave the other two without a value, which is not the
// same as an empty list.
TEST_F(DefaultQbxServiceTest, RegistersTheProductUnderItsTypeBeforeBuying) {
    const struct {
        InAppPurchaseType type;
        int list;
    } cases[] = {{InAppPurchaseType::Consumable, 0},
                 {InAppPurchaseType::NonConsumable, 1},
                 {InAppPurchaseType::Subscription, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // A new name for each round gives a product the store has not registered yet; a repeated
        // id would skip the registration under test.
        const std::string name = "pack" + std::to_string(c.list);
        catalogue.AddStore(name, "com.corva." + name, c.type);
        store.registerCalls.clear();
        (void)Start(name);
        ASSERT_EQ(store.registerCalls.size(), 1u);
        const auto& call = store.registerCalls[0];
        const Orvex::InAppPurchasing::ProductIds lists[] = {call.consumable, call.nonConsumable,
                                                            call.subscription};
        for (int i = 0; i < 3; ++i) {
            if (i == c.list) {
                EXPECT_EQ(lists[i], std::vector<std::string>{"com.corva." + name});
            } else {
                EXPECT_FALSE(lists[i].has_value());
            }
        }
    }
    store.registerFails = true;
    catalogue.AddStore("late", "com.corva.late");
    Platform::Task<QbxUpdate> failed = Start("late");
    ASSERT_TRUE(failed.IsCompletedSuccessfully());
    EXPECT_EQ(Describe(failed.GetResult().TransactionResult->Error), "PreInApp/2");
    // The three purchases are those of the loop. The fourth product failed to register and was not
    // offered for sale, so the count stays at 3.
    EXPECT_EQ(store.purchaseCalls.size(), 3u);
}

TEST_F(DefaultQbxServiceTest, FullStorePurchaseIsValidatedFinishedAndGivesTheBackendsUpdate) {
    auto changes = std::make_shared<ChangeContainer>();
    // The backend's update has no transaction and no associated data of its own, so the shared
    // change container is what identifies it in the task and in the raised update.
    backend.successUpdate.emplace(std::make_shared<const TransactionResult>(nullptr, true, nullptr),
                                  std::nullopt, changes, std::nullopt);
    Platform::Task<QbxUpdate> task = Start("gems_pack", AssociatedData("offer", std::nullopt));
    ASSERT_EQ(store.purchaseCalls.size(), 1u);
    EXPECT_EQ(store.purchaseCalls[0].applicationUsername, "user-7");
    // The payload sent to the store must be what the serializer makes of the same transaction and
    // data. An absent placement is allowed and is not a serialization error.
    EXPECT_EQ(store.purchaseCalls[0].userData,
              DefaultQbxService::SerializeUserData(
                  {catalogue.GetTransaction("gems_pack"), AssociatedData("offer", {})}));
    EXPECT_EQ(store.ProcessingHandlerCount(), 1u);
    EXPECT_TRUE(Service().PerformsInAppPurchaseExternalProcessing());

    // Nothing is scripted in validations, and the backend double then accepts the purchase. The
    // request is answered within Deliver, so no frames are needed before the checks.
    auto request = store.Deliver("com.corva.gems");
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->IsAnswered());
    ASSERT_EQ(backend.validatedTransactions.size(), 1u);
    EXPECT_TRUE(SameEntity(backend.validatedTransactions[0], catalogue.GetTransaction("gems_pack")));
    EXPECT_NE(backend.validatedPurchases[0].Receipt, nullptr);

    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult().Changes, changes);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].Changes, changes);
}

// An invalidated purchase still ends: the waiter gets a failure and one update is raised. In the
// expected text 5 is the error type, 99 the code and the rest the message.
TEST_F(DefaultQbxServiceTest, InvalidatedPurchaseEndsAsFailure99) {
    backend.validations = {ProcessInAppPurchaseTransactionResult::Invalidated};
    Platform::Task<QbxUpdate> task = Start("gems_pack", AssociatedData("offer", "popup"));
    (void)store.Deliver("com.corva.gems");
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    const QbxUpdate update = task.GetResult();
    EXPECT_FALSE(update.TransactionResult->Success);
    EXPECT_EQ(Describe(update.TransactionResult->Error), "InApp/5 99 Purchase invalidated");
    EXPECT_TRUE(SameEntity(update.TransactionResult->Transaction, catalogue.GetTransaction("gems_pack")));
    ASSERT_TRUE(update.AssociatedData.has_value());
    EXPECT_EQ(update.AssociatedData->Placement, "popup");
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(DefaultQbxServiceTest, NotProcessedLeavesThePurchaseUnfinished) {
    backend.validations = {ProcessInAppPurchaseTransactionResult::NotProcessed};
    Platform::Task<QbxUpdate> task = Start("gems_pack");
    auto request = store.Deliver("com.corva.gems");
    // At 20 ms a frame this is 4 seconds. A first automatic retry would come after 1 second, or 50
    // frames, so a single validation at the end shows that none was planned.
    Frames(200);
    EXPECT_FALSE(request->IsAnswered());
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(backend.validationFrames.size(), 1u);
    EXPECT_TRUE(raised.empty());
}

// Two purchases of one product wait at the same time, and a store outcome completes one of them,
// the oldest first. The contexts "first" and "second" show which waiter received which outcome.
TEST_F(DefaultQbxServiceTest, WaitersOfOneProductCompleteInOrderByFailureOutcomes) {
    Platform::Task<QbxUpdate> first = Start("gems_pack", AssociatedData("first", {}));
    Platform::Task<QbxUpdate> second = Start("gems_pack", AssociatedData("second", {}));
    store.Cancel("com.corva.gems");
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    // A cancellation has its own error type 1, with code 0 and no message, shown as "-". A store
    // failure further down has type 5 and carries the store's code 6 and its text.
    EXPECT_EQ(Describe(first.GetResult().TransactionResult->Error), "InApp/1 0 -");
    EXPECT_EQ(first.GetResult().AssociatedData->Context, "first");

    store.Fail("com.corva.gems", 6, "Billing unavailable");
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(Describe(second.GetResult().TransactionResult->Error), "InApp/5 6 Billing unavailable");
    EXPECT_EQ(second.GetResult().AssociatedData->Context, "second");
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(DefaultQbxServiceTest, RestoreAndUnclaimedOutcomesOnlyRaise) {
    // This purchase stays open through the whole test, as a waiter that a wrongly matched outcome
    // would complete.
    Platform::Task<QbxUpdate> waiting = Start("gems_pack");
    // A restore completes no waiter, whichever way it is flagged.
    Orvex::InAppPurchasing::Transaction restoredPurchase;
    restoredPurchase.ProductId = "com.corva.gems";
    store.RaiseComplete(restoredPurchase, /*viaRestored=*/true);
    restoredPurchase.IsRestore = true;
    store.RaiseComplete(restoredPurchase);
    store.RaiseFailed("com.corva.gems", true, std::nullopt, 1, "restore failed");
    EXPECT_FALSE(waiting.IsCompleted());
    // Two completions and one failure were raised, all marked as restores in one way or another,
    // so three updates are expected while the waiter is left alone.
    ASSERT_EQ(raised.size(), 3u);
    // Without a payload the outcome is matched by product id.
    EXPECT_TRUE(SameEntity(raised[0].TransactionResult->Transaction, catalogue.GetTransaction("gems_pack")));
    EXPECT_TRUE(raised[0].TransactionResult->Success);

    // An outcome of another product, and one without a product id.
    store.RaiseFailed("com.corva.other", false, std::nullopt, 1, "x");
    // An outcome without a product id must be tolerated too. With the two here the count rises
    // from 3 to 5.
    store.RaiseFailed(std::nullopt, false, std::nullopt, 1, "x");
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_EQ(raised.size(), 5u);
    // Index 3 is the failure of com.corva.other. The catalogue has no transaction for that
    // product, so the update is raised with a null one.
    EXPECT_EQ(raised[3].TransactionResult->Transaction, nullptr);
}

TEST_F(DefaultQbxServiceTest, ValidationRetriesWaitDoublingDelaysUpTo64Seconds) {
    // Nine retries are scripted, and the tenth validation finds the script used up and is
    // accepted. That is why ten validation frames are expected for nine delays.
    for (int i = 0; i < 9; ++i)
        backend.validations.push_back(ProcessInAppPurchaseTransactionResult::RetryLaterAutomatically);
    Platform::Task<QbxUpdate> task = Start("gems_pack");
    auto request = store.Deliver("com.corva.gems");
    const int expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
    // The delays add up to 63 + 3 * 64 = 255 seconds, which is 12750 frames of 20 ms, so the limit
    // of 20000 leaves room without hiding an endless wait.
    ASSERT_TRUE(FramesUntil([&] { return request->IsAnswered(); }, 20000));
    ASSERT_EQ(backend.validationFrames.size(), 10u);
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // Whole seconds of 20 ms frames: a delay ends in the first frame
        // within 1e-6 s of its end, and the retry asks in that frame.
        EXPECT_EQ(backend.validationFrames[i + 1] - backend.validationFrames[i], 50 * expected[i]);
    }
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // An attempt number far beyond the table must still give the cap of 64 seconds.
    EXPECT_EQ(DefaultQbxService::RetryDelaySeconds(1000), 64.0);
}

TEST_F(DefaultQbxServiceTest, ServiceGoneDuringARetryEndsTheHandlingAsAnUnobservedFailure) {
    std::vector<std::string> reported;
    // No one awaits the handling of a delivered purchase, so its failure can be seen only through
    // this handler. The exception is rethrown to read its message.
    Platform::TaskScheduler::SetUnobservedTaskExceptionHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reported.push_back(e.what());
        }
    });
    backend.validations = {ProcessInAppPurchaseTransactionResult::RetryLaterAutomatically};
    (void)Start("gems_pack");
    auto request = store.Deliver("com.corva.gems");
    // The service is destroyed while the first retry delay of 1 second is running. The 100 frames
    // that follow last 2 seconds, well past the moment at which the retry would have asked the
    // backend again.
    service.reset();
    Frames(100);
    // The handler writes to a local vector, so it must be removed before the test returns.
    Platform::TaskScheduler::SetUnobservedTaskExceptionHandler(nullptr);
    // The store purchase stays unanswered: losing the service neither finishes nor fails it, and
    // the single validation shows that the backend was not asked again.
    EXPECT_FALSE(request->IsAnswered());
    EXPECT_EQ(backend.validationFrames.size(), 1u);
    EXPECT_EQ(reported,
              std::vector<std::string>{"The wallet service was destroyed while the operation was waiting."});
}

TEST_F(DefaultQbxServiceTest, InAppPurchaseResultReadsItsPrices) {
    store.prices["com.corva.gems"] = 5.49;
    store.currencyCodes["com.corva.gems"] = "EUR";
    // The result's constructor takes no store, so it reads the local price through the static
    // implementation. That registration points at this fixture's fake and is cleared again below.
    Orvex::InAppPurchasing::InAppPurchasesService::SetImplementation(&store);
    Orvex::InAppPurchasing::Transaction purchase;
    purchase.ProductId = "com.corva.gems";
    const InAppPurchaseTransactionResult priced(catalogue.GetTransaction("gems_pack"), purchase, true,
                                                nullptr);
    EXPECT_EQ(priced.LocalPrice, 5.49);
    EXPECT_EQ(priced.LocalCurrencyCode, "EUR");
    // The default price comes from the catalogue entry and not from the store, which is why 4.99
    // stands beside the local 5.49.
    EXPECT_EQ(priced.DefaultPrice, 4.99);
    Orvex::InAppPurchasing::InAppPurchasesService::SetImplementation(nullptr);
    // A soft transaction has no in-app purchase to take a default price from, and no store is
    // registered at this point, so both prices stay absent.
    const InAppPurchaseTransactionResult unpriced(catalogue.GetTransaction("buy_card"), std::string("x"),
                                                  false, nullptr);
    EXPECT_FALSE(unpriced.LocalPrice.has_value());
    EXPECT_FALSE(unpriced.DefaultPrice.has_value());
}

TEST_F(DefaultQbxServiceTest, NoValidationWhenTheBackendDoesNotProcessReceipts) {
    // This has to be set before Start builds the service, because the service then installs no
    // processing handler on the store.
    backend.processesReceipts = false;
    Platform::Task<QbxUpdate> task = Start("gems_pack");
    EXPECT_EQ(store.ProcessingHandlerCount(), 0u);
    // With no handler there is no request to hand back, hence the null. The store finishes the
    // purchase by itself and the waiter completes without a validation.
    EXPECT_EQ(store.Deliver("com.corva.gems"), nullptr);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(backend.validationFrames.empty());
}

// Follows one service through a refused registration, a running one and a finished one. Passing no
// list means the whole catalogue; the result of the first success is then given to later callers.
TEST_F(DefaultQbxServiceTest, RegisterInAppSkusKeepsItsFirstSuccess) {
    auto odd = catalogue.AddStore("odd_pack", "com.corva.odd", InAppPurchaseType::Unknown);
    catalogue.AddStore("vip", "com.corva.vip", InAppPurchaseType::Subscription);
    Platform::Task<RegisterResult> invalid = Service().RegisterInAppSkus(std::nullopt);
    ASSERT_TRUE(invalid.IsCompletedSuccessfully());
    // A single product of unknown type refuses the whole registration, valid products included,
    // and the message names the offending id. The store is not called, and the registering flag is
    // down again.
    EXPECT_EQ(invalid.GetResult().Error,
              "Invalid in-app purchase type for id com.corva.odd, cannot perform registration");
    EXPECT_FALSE(Service().IsRegisteringInAppSkus());
    EXPECT_TRUE(store.registerCalls.empty());

    // The catalogue shares this object, so changing its type here makes the next registration
    // valid.
    odd->type = InAppPurchaseType::NonConsumable;
    store.holdRegistration = true;
    Platform::Task<RegisterResult> first = Service().RegisterInAppSkus(std::nullopt);
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_TRUE(Service().IsRegisteringInAppSkus());
    // A call during a running registration fails at once instead of waiting for it or starting a
    // second one.
    Platform::Task<RegisterResult> during = Service().RegisterInAppSkus(std::nullopt);
    ASSERT_TRUE(during.IsCompletedSuccessfully());
    EXPECT_EQ(during.GetResult().Error, "Skus are being registered.");

    store.FinishRegistration(true);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    const RegisterResult result = first.GetResult();
    EXPECT_TRUE(result.Success);
    EXPECT_EQ(result.ConsumableInAppPurchaseIds, std::vector<std::string>{"com.corva.gems"});
    EXPECT_EQ(result.NonConsumableInAppPurchaseIds, std::vector<std::string>{"com.corva.odd"});
    EXPECT_EQ(result.SubscriptionInAppPurchaseIds, std::vector<std::string>{"com.corva.vip"});
    EXPECT_FALSE(Service().IsRegisteringInAppSkus());

    // An empty list would leave nothing to register, yet the earlier ids come back. The store's
    // call count of 1 confirms that the kept result was returned.
    Platform::Task<RegisterResult> later = Service().RegisterInAppSkus(std::vector<TransactionPtr>{});
    EXPECT_EQ(later.GetResult().NonConsumableInAppPurchaseIds, std::vector<std::string>{"com.corva.odd"});
    EXPECT_EQ(store.registerCalls.size(), 1u);
}

// Goes through the failures and shows that none of them is kept: after each one a later call on
// the same service can still succeed.
TEST_F(DefaultQbxServiceTest, RegisterInAppSkusFailuresAndNothingToRegister) {
    DefaultQbxService storeless(&catalogue, &backend, nullptr, &users);
    EXPECT_EQ(storeless.RegisterInAppSkus(std::nullopt).GetResult().Error,
              "In-App purchases service not available");
    DefaultQbxService catalogueless(nullptr, &backend, &store, &users);
    EXPECT_EQ(catalogueless.RegisterInAppSkus(std::nullopt).GetResult().Error,
              "Entity provider not available");

    store.registerFails = true;
    Platform::Task<RegisterResult> failed = Service().RegisterInAppSkus(std::nullopt);
    EXPECT_EQ(failed.GetResult().Error, "Error registering in-app purchase ids");
    EXPECT_FALSE(Service().IsRegisteringInAppSkus());

    // Everything registered already: a success with empty lists, not kept.
    store.registered.insert("com.corva.gems");
    // The store is still set to fail registrations here, so the success shows that it was not
    // asked at all.
    const RegisterResult none = Service().RegisterInAppSkus(std::nullopt).GetResult();
    EXPECT_TRUE(none.Success);
    EXPECT_TRUE(none.ConsumableInAppPurchaseIds.empty());
    catalogue.AddStore("new_pack", "com.corva.new");
    store.registerFails = false;
    // The empty success above was not kept, so this call registers again. It lists the new product
    // alone because com.corva.gems already counts as registered.
    EXPECT_EQ(Service().RegisterInAppSkus(std::nullopt).GetResult().ConsumableInAppPurchaseIds,
              std::vector<std::string>{"com.corva.new"});
}

TEST_F(DefaultQbxServiceTest, MissingInAppPurchaseIsAnErrorNotACrash) {
    // The cost claims to be a store cost but has a null in-app purchase, as a broken catalogue
    // entry would.
    catalogue.Add("broken", {}, std::make_shared<ServiceTest::InAppCost>("broken_cost", nullptr));
    Platform::Task<QbxUpdate> task = Start("broken");
    // The exception is delivered through the task and not thrown out of StartTransaction, so it
    // appears when GetResult is called.
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), Platform::NullReferenceException);
    Platform::Task<RegisterResult> registration = Service().RegisterInAppSkus(std::nullopt);
    ASSERT_TRUE(registration.IsFaulted());
    (void)registration.Exception();
    // The flag must be lowered on the exception path too. Left up, it would make later
    // registrations fail as already running.
    EXPECT_FALSE(Service().IsRegisteringInAppSkus());
}

TEST_F(DefaultQbxServiceTest, PricesAndLimits) {
    // The old text shows that a failed lookup clears the output argument and does not leave the
    // caller with a previous price.
    std::string price = "stale";
    EXPECT_FALSE(Service().TryGetRealPriceStringForProduct("com.corva.gems", price));
    EXPECT_EQ(price, "");
    // In this step the product becomes registered and gets a price text; the lookup then succeeds
    // and passes the store's text through unchanged.
    store.registered.insert("com.corva.gems");
    store.priceStrings["com.corva.gems"] = "4,99 €";
    EXPECT_TRUE(Service().TryGetRealPriceStringForProduct("com.corva.gems", price));
    EXPECT_EQ(price, "4,99 €");

    TransactionErrorPtr error;
    backend.limitReached = true;
    EXPECT_TRUE(Service().HasTransactionReachedLimit(catalogue.GetTransaction("buy_card"), error));
    // A reached limit is an answer and not an error, so the error stays null. With a null
    // transaction the method returns false and sets the error, so a caller has to look at both.
    EXPECT_EQ(error, nullptr);
    EXPECT_FALSE(Service().HasTransactionReachedLimit(nullptr, error));
    EXPECT_EQ(Describe(error), "General/1");
    DefaultQbxService backendless(&catalogue, nullptr, &store, &users);
    EXPECT_FALSE(backendless.CanPerformTransaction(catalogue.GetTransaction("buy_card"), error));
    EXPECT_EQ(Describe(error), "General/2");
    backend.canPerform = false;
    // A refusal by the backend comes back with the backend's own error: UnsatisfiedCondition
    // appears as "General/3", unlike the "General/2" given when there is no backend.
    backend.canPerformError =
        MakeError<GeneralTransactionError>(GeneralTransactionErrorType::UnsatisfiedCondition);
    EXPECT_FALSE(Service().CanPerformTransaction(catalogue.GetTransaction("buy_card"), error));
    EXPECT_EQ(Describe(error), "General/3");
}

TEST(TransactionResult, SuccessCarriesNoError) {
    // An error passed along with success is dropped, so a caller may take a non-null error as a
    // sign of failure.
    const TransactionResult success(nullptr, true, MakeError<GeneralTransactionError>({}));
    EXPECT_EQ(success.Error, nullptr);
    // The three arguments are the consumable, non-consumable and subscription ids. An absent list
    // becomes an empty vector, so readers need no check for a missing value, while the constructor
    // taking a text makes a failed result.
    const RegisterResult registered(std::nullopt, std::vector<std::string>{"a"}, std::nullopt);
    EXPECT_TRUE(registered.Success);
    EXPECT_TRUE(registered.ConsumableInAppPurchaseIds.empty());
    EXPECT_FALSE(RegisterResult("x").Success);
}

}  // namespace
