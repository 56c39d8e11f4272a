// The purchase service over the real store bridge and the scriptable store
// module, which calls back on its own threads. Tests wait for the module to
// go idle and step frames so the service's posts reach the main thread;
// every event records whether it arrived there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/persistence/LocalPersistenceService.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "core/runtime/UnixTimeHelper.h"
#include "monetization/purchases/DefaultInAppPurchasesService.h"
#include "platform/java/FakeJavaBridge.h"
#include "platform/store/FakeInAppPurchasesModule.h"
#include "platform/store/InAppPurchasesModule.h"
#include "platform/util/WallClock.h"
#include "support/CoreFixture.h"

namespace {

using namespace Orvex::InAppPurchasing;
using Orvex::Persistence::LocalPersistenceService;
using Orvex::Persistence::PersistedReadStatus;
using Orvex::Persistence::PersistenceScope;
using Platform::Store::FakeInAppPurchasesModule;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Module = Platform::Store::InAppPurchasesModule;
using UserDataMap = std::map<std::string, std::string>;
using UserDataListMap = std::map<std::string, std::vector<std::string>>;
using Service = DefaultInAppPurchasesService;

std::string OptionalText(const std::optional<std::string>& value) { return value.value_or("<none>"); }

// Each call of Start plays one run of the application: a new persistence instance and a new
// service over the one module and data folder, which carry over between runs. Every service event
// becomes a line of text in events, so a test checks what was reported, its order and its payload
// by comparing strings. A typical test starts purchases, lets the module deliver, calls Settle,
// then compares events and the saved maps.
class PurchaseServiceTest : public CorvaTest::CoreTest {
protected:
    // The module already exists here, built over the bridge by its member initializer. The bridge
    // only has to become the current one before a test starts a service.
    PurchaseServiceTest() {
        LocalPersistenceService::SetBasePath();
        Platform::Java::JavaInterop::SetCurrent(&java);
        // These three products are the store's whole catalogue. Ids such as "unknown" or
        // "unknown_a" are missing from it on purpose, and the price test reads the values of
        // "coins" back.
        module->AddProduct({"gems", 0.99, "EUR", "0,99 €"});
        module->AddProduct({"coins", 1.99, "EUR", "1,99 €"});
        module->AddProduct({"no_ads", 2.99, "EUR", "2,99 €"});
    }

    // The module goes before the service, so the listener its callbacks reach is still there while
    // the module shuts down. By member order alone the service would be destroyed first.
    void TearDown() override {
        EXPECT_THAT(offMainThread, IsEmpty());
        subscriptions.clear();
        module.reset();
        service.reset();
        // The syncs are waited for on both sides of the base teardown, so one started during it is
        // waited for as well.
        for (const auto& store : stores) store->WaitForRunningSyncs();
        CoreTest::TearDown();
        for (const auto& store : stores) store->WaitForRunningSyncs();
    }

    // Earlier instances stay in the list until the fixture ends, and each is held by pointer, so
    // the reference given to a service survives the list's growth. The last one belongs to the
    // current run; Stored, StoredLater and EndRun all use it.
    LocalPersistenceService& NewStore() {
        stores.push_back(std::make_unique<LocalPersistenceService>());
        return *stores.back();
    }

    // A service over a new persistence instance, with every event recorded.
    Service& Start(bool withProcessor = true) {
        // The old service is destroyed before its successor exists, so two never run side by side.
        // The recorded events and requests are kept, as are the module's purchases and settings; a
        // test that loops over cases clears or resets them itself.
        service.reset();
        subscriptions.clear();
        service = std::make_unique<Service>(NewStore());
        subscriptions.push_back(service->OnPurchaseComplete([this](const Transaction& t) {
            Note("complete " + t.ProductId + " " + t.TransactionId + " " + OptionalText(t.UserData));
        }));
        // The trailing word shows the transaction's own restore flag, apart from the event that
        // carried it, so a restored event whose flag is not set reads differently.
        subscriptions.push_back(service->OnPurchaseRestored([this](const Transaction& t) {
            Note("restored " + t.ProductId + " " + t.TransactionId + " " + OptionalText(t.UserData) +
                 (t.IsRestore ? " restore" : ""));
        }));
        // A failure names no transaction, only the payload, the code and the message: "failed gems
        // payload-1 7 card declined".
        subscriptions.push_back(
            service->OnPurchaseFailed([this](const std::optional<std::string>& productId, bool isRestore,
                                             const std::optional<std::string>& userData, std::int32_t code,
                                             const std::string& message) {
                Note("failed " + OptionalText(productId) + (isRestore ? " restore " : " ") +
                     OptionalText(userData) + " " + std::to_string(code) + " " + message);
            }));
        subscriptions.push_back(
            service->OnPurchaseCancelled([this](const std::optional<std::string>& productId, bool isRestore,
                                                const std::optional<std::string>& userData) {
                Note("cancelled " + OptionalText(productId) + (isRestore ? " restore " : " ") +
                     OptionalText(userData));
            }));
        // With no subscriber to this event a delivery goes straight to its finish and outcome.
        // With one, it stops at a "validate" line until the request is answered.
        if (withProcessor) {
            subscriptions.push_back(
                service->OnExternalProcessingRequest([this](const ExternalProcessingRequestPtr& r) {
                    Note("validate " + r->Transaction.ProductId + " " + r->Transaction.TransactionId + " " +
                         OptionalText(r->Transaction.UserData));
                    // The request is kept so the test can answer it later through setResult, in
                    // the order it chooses, or leave the purchase unanswered.
                    requests.push_back(r);
                }));
        }
        return *service;
    }

    // The thread is checked when the event arrives, and the line is copied to offMainThread before
    // the move below empties it.
    void Note(std::string line) {
        if (!Orvex::Core::MainThreadDispatcher::IsMainThread()) offMainThread.push_back(line);
        events.push_back(std::move(line));
    }

    // Registers one product as non-consumable, so the store restores it.
    void RegisterNonConsumable(const std::string& productId) {
        // The three lists are consumables, non-consumables and subscriptions; nullopt means that
        // kind is not asked for.
        Platform::Task<RegisterOperationResult> registered =
            service->RegisterProducts(std::nullopt, std::vector<std::string>{productId}, std::nullopt);
        Settle();
        // A fatal assertion leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(registered.IsCompletedSuccessfully() && registered.GetResult().Success());
    }

    // Lets the module's callbacks run and the posts they made reach the main thread.
    void Settle() {
        // One round is not always enough: a frame may run code that asks the module for more, such
        // as a finish, whose callback then needs another wait and another frame.
        for (int round = 0; round < 3; ++round) {
            module->WaitIdle();
            Frames(1);
        }
    }

    // The status is returned beside the value so a test can tell a key that was not written from
    // one holding an empty map. The value is left untouched when nothing was read.
    [[nodiscard]] PersistedReadStatus Stored(const char* key, UserDataMap& value) {
        auto read =
            stores.back()->TryGet<UserDataMap>(key, Service::persistenceDomain, PersistenceScope::Device);
        if (read.value) value = *read.value;
        return read.status;
    }
    [[nodiscard]] UserDataMap StoredOrEmpty(const char* key) {
        UserDataMap value;
        (void)Stored(key, value);
        return value;
    }
    // The run ends with its save written to the data folder.
    void EndRun() {
        // The wait comes last, so the files are complete before the next Start opens another
        // instance on the same folder.
        stores.back()->StartBulkSave();
        stores.back()->StopBulkSave();
        stores.back()->WaitForRunningSyncs();
    }
    // The saved payloads started after each product's oldest waiting one.
    [[nodiscard]] UserDataListMap StoredLater() {
        // Waiting payloads are split over two keys: the oldest in the plain product map, the
        // others in this list. After three purchases of gems the map holds payload-1 and this list
        // payload-2 and payload-3.
        auto read =
            stores.back()->TryGet<UserDataListMap>(Service::laterProductUserDataPersistenceKey,
                                                   Service::persistenceDomain, PersistenceScope::Device);
        return read.value ? *read.value : UserDataListMap{};
    }

    // Calls a listener callback on a thread of its own, as the store would.
    template <class F>
    void OnStoreThread(F callback) {
        // Joining at once means the callback has returned when this does, so it may capture locals
        // of the test. What it posted still waits for Settle to step a frame.
        std::thread thread(callback);
        thread.join();
    }

    // Declared before the module, which is built with it and so must also be destroyed before it.
    Platform::Java::FakeJavaBridge java;
    std::unique_ptr<FakeInAppPurchasesModule> module = std::make_unique<FakeInAppPurchasesModule>(java);
    // Declared before the service, so the instance a service refers to outlives it.
    std::vector<std::unique_ptr<LocalPersistenceService>> stores;
    std::unique_ptr<Service> service;
    std::vector<Platform::Subscription> subscriptions;
    std::vector<std::string> events;
    // Lines of events that arrived on another thread. TearDown requires it to be empty, so every
    // test checks this even without asking.
    std::vector<std::string> offMainThread;
    std::vector<ExternalProcessingRequestPtr> requests;
};

// ---- registration -----------------------------------------------------------

TEST_F(PurchaseServiceTest, TwoRegistrationsRunOneAfterTheOtherEachWithItsOwnResultOnTheMainThread) {
    // Registrations are queued: the second goes to the store only when the first is answered, and
    // that happens on the store's thread. The test holds that thread, queues both, then checks
    // which thread made each call.
    Start();
    // The module's callbacks wait behind a delivery held in the gate until
    // both requests are queued here.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The gate is asked on the module's thread, so waiting inside it stops the callbacks behind
    // it. It then answers false, and the coins delivery that served as the plug is not processed.
    // The shared future is captured by value, so the callback has its own handle.
    service->SetCanProcessPurchasesCallback([released] {
        released.wait();
        return false;
    });
    module->Redeliver(module->AddOwnedPurchase("coins"));
    // Only gems is in the catalogue. The result is still a success that names the one known id; an
    // unknown id is left out rather than turned into an error.
    Platform::Task<RegisterOperationResult> first =
        service->RegisterProducts(std::vector<std::string>{"gems", "unknown"}, std::nullopt, std::nullopt);
    Platform::Task<RegisterOperationResult> second = service->RegisterProducts(
        std::nullopt, std::vector<std::string>{"no_ads"}, std::vector<std::string>{});
    // From here the held delivery ends, the first answer arrives, and the second request goes out
    // from inside that answer. WaitIdle covers the chain without stepping a frame, which is why
    // neither task is complete yet.
    release.set_value();
    module->WaitIdle();
    // Both answered by the store; the callers resume on the main thread only.
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    Frames(1);
    ASSERT_TRUE(first.IsCompletedSuccessfully() && second.IsCompletedSuccessfully());
    EXPECT_TRUE(first.GetResult().Success());
    EXPECT_THAT(first.GetResult().ConsumableProductIds, ElementsAre("gems"));
    EXPECT_TRUE(second.GetResult().Success());
    EXPECT_THAT(second.GetResult().NonConsumableProductIds, ElementsAre("no_ads"));
    EXPECT_THAT(second.GetResult().SubscriptionProductIds, IsEmpty());

    // The second request reached the store from the thread of the first's answer,
    // non-consumables first in the arguments.
    const auto calls = java.StaticCalls(Module::EntryClass, Module::RegisterProducts);
    ASSERT_EQ(calls.size(), 2u);
    // With nothing ahead of it, the first request is made directly on the caller's thread.
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    const auto callbacks = module->Callbacks();
    // Callback 0 is the held coins delivery, 1 the first registration's answer and 2 the second's,
    // so the thread of callback 1 is the one that must have made the second call.
    ASSERT_EQ(callbacks.size(), 3u);
    EXPECT_EQ(callbacks[1].method, Module::RegisterProductsComplete);
    EXPECT_EQ(calls[1].thread, callbacks[1].thread);
    EXPECT_EQ(Platform::Java::As<Platform::Java::StringArray>(calls[1].args[0]),
              (Platform::Java::StringArray{"no_ads"}));
    EXPECT_TRUE(service->IsProductRegistered("gems"));
    EXPECT_TRUE(service->IsProductRegistered("no_ads"));
    EXPECT_FALSE(service->IsProductRegistered("unknown"));
}

// The error text separates a request the store turned down at once from one it accepted and then
// failed. Both errors still complete the task normally, as a result with Error set.
TEST_F(PurchaseServiceTest, RegistrationOutcomesAndTheirErrors) {
    struct Case {
        const char* name;
        std::function<void(FakeInAppPurchasesModule&)> script;
        std::optional<std::string> error;
        // The consumable ids expected in the result: on an error the ids that were asked for, on a
        // completion the ids the store answered with, here none.
        std::vector<std::string> consumable;
    };
    const std::vector<Case> cases = {
        // Nothing asked for is known: every non-empty list comes back empty, no error.
        {"empty completion", [](FakeInAppPurchasesModule&) {}, std::nullopt, {}},
        {"refused",
         [](FakeInAppPurchasesModule& m) { m.SetRegisterAccepted(false); },
         "Register request denied",
         {"unknown_a", "unknown_b"}},
        {"failed",
         [](FakeInAppPurchasesModule& m) { m.FailNextRegister(); },
         "Register products failed",
         {"unknown_a", "unknown_b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        // The module outlives each Start, so the refusal set by one case has to be lifted before
        // the next one's script runs.
        module->SetRegisterAccepted(true);
        c.script(*module);
        Platform::Task<RegisterOperationResult> result = service->RegisterProducts(
            std::vector<std::string>{"unknown_a", "unknown_b"}, std::nullopt, std::nullopt);
        Settle();
        ASSERT_TRUE(result.IsCompletedSuccessfully());
        EXPECT_EQ(result.GetResult().Error, c.error);
        EXPECT_EQ(result.GetResult().Success(), !c.error.has_value());
        EXPECT_EQ(result.GetResult().ConsumableProductIds, c.consumable);
    }
}

// The listener is called directly with no registration queued, so there is no task to complete,
// yet the ids take effect. The empty id in the same list is skipped without spoiling "extra".
TEST_F(PurchaseServiceTest, ACompletionWithoutARequestStillRegistersItsIdsButNeverTheEmptyOne) {
    Start();
    OnStoreThread([this] { service->OnRegisterProductsComplete({"extra", ""}); });
    Settle();
    EXPECT_TRUE(service->IsProductRegistered("extra"));
    EXPECT_FALSE(service->IsProductRegistered(""));
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(PurchaseServiceTest, FetchesAreRefusedOnThisStoreAndPricesComeFromIt) {
    Start();
    Platform::Task<FetchStorePromotionOrderResult> order = service->FetchProductStorePromotionOrder();
    Platform::Task<FetchStoreProductsVisibilityResult> visibility = service->FetchProductStoreVisibility();
    // No Settle comes before this check: a refused fetch is complete when the call returns, unlike
    // a registration, which waits for the store and a frame.
    ASSERT_TRUE(order.IsCompletedSuccessfully() && visibility.IsCompletedSuccessfully());
    EXPECT_EQ(order.GetResult().Error, std::optional<std::string>("Request to fetch promotion order denied"));
    EXPECT_EQ(visibility.GetResult().Error,
              std::optional<std::string>("Request to fetch products visibility denied"));
    // No product was registered in this test, so the price, currency and text come from the
    // store's catalogue and not from the service's registered ids.
    EXPECT_DOUBLE_EQ(service->PriceForProduct("coins"), 1.99);
    EXPECT_EQ(service->CurrencyCodeForProduct("coins"), "EUR");
    EXPECT_EQ(service->PriceStringForProduct("coins"), "1,99 €");
}

// ---- purchases --------------------------------------------------------------

TEST_F(PurchaseServiceTest, ARefusedPurchaseKeepsNoUserDataAndLeavesAnEarlierSlot) {
    Start();
    // The module's numeric answers map to the service's results: 0 is OK, 3 is NotAllowed and 4 is
    // Error, as the three calls of this test show.
    module->SetPurchaseAnswer(3);
    EXPECT_EQ(service->PurchaseProduct("gems", std::string("user-1"), "payload-1"),
              PurchaseRequestResult::NotAllowed);
    UserDataMap stored;
    // Missing is stricter than an empty map: after a refusal nothing at all is left under the key.
    EXPECT_EQ(Stored(Service::productUserDataPersistenceKey, stored), PersistedReadStatus::Missing);
    EXPECT_EQ(service->PendingUserDataForProduct("gems"), std::nullopt);

    module->SetPurchaseAnswer(0);
    ASSERT_EQ(service->PurchaseProduct("gems", std::string("user-1"), "payload-1"),
              PurchaseRequestResult::OK);
    module->SetPurchaseAnswer(4);
    EXPECT_EQ(service->PurchaseProduct("gems", std::string("user-1"), "payload-2"),
              PurchaseRequestResult::Error);
    // The refused payload-2 must neither replace payload-1 nor queue behind it, because the store
    // will deliver only the accepted purchase.
    EXPECT_EQ(StoredOrEmpty(Service::productUserDataPersistenceKey), (UserDataMap{{"gems", "payload-1"}}));
    EXPECT_EQ(service->PendingUserDataForProduct("gems"), std::optional<std::string>("payload-1"));
    // A refusal is told by the return value alone; no failed or cancelled event follows it.
    Settle();
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(PurchaseServiceTest, ADeliveryBeforeThePurchaseAnswerIsBackStillCarriesThePayload) {
    Start();
    // The store's thread may deliver while performPurchase is still answering.
    module->SetAutoDeliver(true);
    // Which thread gets there first varies from run to run, so the purchase is repeated. Each
    // round has its own payload, and a stale one from the round before would show.
    for (int purchase = 1; purchase <= 5; ++purchase) {
        const std::string payload = "payload-" + std::to_string(purchase);
        ASSERT_EQ(service->PurchaseProduct("gems", std::nullopt, payload), PurchaseRequestResult::OK);
        Settle();
        ASSERT_FALSE(events.empty());
        // The processor does not answer here, so the last event is a "validate" line, whose last
        // word is the payload.
        EXPECT_EQ(events.back().substr(events.back().rfind(' ') + 1), payload);
    }
    EXPECT_EQ(requests.size(), 5u);
    EXPECT_THAT(StoredOrEmpty(Service::productUserDataPersistenceKey), IsEmpty());
}

// Whatever the processor answers, the store is asked to finish the purchase exactly once, and the
// outcome is reported only after that. Invalidated and cancelled purchases are finished too.
TEST_F(PurchaseServiceTest, EachProcessorAnswerEndsInItsOutcomeAfterTheFinish) {
    struct Case {
        ExternalProcessingResult answer;
        const char* outcome;  // after the token, if any
    };
    const std::vector<Case> cases = {
        {ExternalProcessingResult::Validated, "complete gems <token> payload-1"},
        {ExternalProcessingResult::Invalidated, "failed gems payload-1 99 Purchase invalidated"},
        {ExternalProcessingResult::Cancelled, "cancelled gems payload-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        events.clear();
        requests.clear();
        Start();
        ASSERT_EQ(service->PurchaseProduct("gems", std::string("user-1"), "payload-1"),
                  PurchaseRequestResult::OK);
        EXPECT_EQ(StoredOrEmpty(Service::productUserDataPersistenceKey),
                  (UserDataMap{{"gems", "payload-1"}}));
        const std::string token = module->Deliver("gems");
        Settle();
        std::string outcome = c.outcome;
        // Only the completed outcome names the transaction, and its token is not known until the
        // delivery. The 7 is the length of "<token>".
        if (const auto at = outcome.find("<token>"); at != std::string::npos) outcome.replace(at, 7, token);
        // Validation first, with the payload moved under the purchase token.
        ASSERT_THAT(events, ElementsAre("validate gems " + token + " payload-1"));
        ASSERT_EQ(requests.size(), 1u);
        // The cast gives null if the service attached another kind of receipt, which the next
        // check catches before it is used.
        const auto* receipt = dynamic_cast<const GooglePlayReceipt*>(requests[0]->Transaction.Receipt.get());
        ASSERT_NE(receipt, nullptr);
        EXPECT_EQ(receipt->Data, module->FindPurchase(token)->receiptData);
        EXPECT_EQ(receipt->Signature, "signature-" + token);
        // The payload's key changes from the product to the token at delivery, which frees the
        // product's slot for another purchase. Tokens of earlier cases are not in the map, since
        // no run here ends with a save.
        EXPECT_EQ(StoredOrEmpty(Service::transactionUserDataPersistenceKey),
                  (UserDataMap{{token, "payload-1"}}));
        EXPECT_THAT(StoredOrEmpty(Service::productUserDataPersistenceKey), IsEmpty());
        // The module keeps its finish requests across cases, so only the difference from this
        // count belongs to this one.
        const std::size_t finishesBefore = module->FinishRequests().size();

        // Until this call the purchase is validated by nobody and not finished. The answer sends
        // the finish, and the store's confirmation then brings the outcome, which is why Settle
        // follows.
        requests[0]->setResult(c.answer);
        Settle();
        EXPECT_EQ(module->FinishRequests().size(), finishesBefore + 1);
        EXPECT_EQ(module->FinishRequests().back(), token);
        EXPECT_THAT(events, ElementsAre("validate gems " + token + " payload-1", outcome));
        EXPECT_EQ(module->FindPurchase(token)->accountId, std::optional<std::string>("user-1"));
    }
    EXPECT_THAT(offMainThread, IsEmpty());
}

// The outcome depends on the store's confirmation, so a failed finish leaves the purchase owned
// and unreported. The service must also drop its pending finish, or it would take the store's next
// report for a duplicate and not finish it.
TEST_F(PurchaseServiceTest, AFailedFinishReportsNothingAndTheStoresNextReportIsFinishedAgain) {
    for (const bool withProcessor : {false, true}) {
        SCOPED_TRACE(withProcessor ? "with a processor" : "without a processor");
        events.clear();
        requests.clear();
        Start(withProcessor);
        ASSERT_EQ(service->PurchaseProduct("gems", std::nullopt, "payload-1"), PurchaseRequestResult::OK);
        module->FailNextFinish("service unavailable");
        const std::string token = module->Deliver("gems");
        Settle();
        const std::string validate = "validate gems " + token + " payload-1";
        // With a processor the finish is sent only after the answer, so the scripted failure is
        // met here; without one it was met in the Settle above.
        if (withProcessor) {
            ASSERT_THAT(events, ElementsAre(validate));
            requests.back()->setResult(ExternalProcessingResult::Validated);
            Settle();
        }
        EXPECT_EQ(module->FinishRequests().back(), token);
        EXPECT_EQ(module->FindPurchase(token)->state, FakeInAppPurchasesModule::PurchaseState::Owned);
        EXPECT_EQ(events, withProcessor ? std::vector<std::string>{validate} : std::vector<std::string>{})
            << "a purchase the store did not acknowledge is not reported";
        EXPECT_TRUE(log.Contains(
            Platform::LogLevel::Warning,
            "[InAppPurchases] The store could not finish the purchase of gems: service unavailable"));

        // The store reports it again: it is finished again, then reported once.
        const std::size_t finishes = module->FinishRequests().size();
        module->Redeliver(token);
        Settle();
        // The repeated report is validated anew, since the first answer ended with the failed
        // finish. It needs a second request and a second answer.
        if (withProcessor) {
            ASSERT_EQ(requests.size(), 2u);
            requests.back()->setResult(ExternalProcessingResult::Validated);
            Settle();
        }
        EXPECT_EQ(module->FinishRequests().size(), finishes + 1);
        EXPECT_EQ(module->FinishRequests().back(), token);
        EXPECT_EQ(module->FindPurchase(token)->state, FakeInAppPurchasesModule::PurchaseState::Finished);
        const std::string complete = "complete gems " + token + " payload-1";
        if (withProcessor) {
            // The second "validate" line still has payload-1 although the delivery had emptied the
            // product's slot: the payload is found under the token, which the failed finish left
            // in place.
            EXPECT_THAT(events, ElementsAre(validate, validate, complete));
        } else {
            EXPECT_THAT(events, ElementsAre(complete));
        }
    }
    EXPECT_THAT(offMainThread, IsEmpty());
}

TEST_F(PurchaseServiceTest, StoreFailureAndCancellationHandBackThePayloadOnce) {
    Start();
    ASSERT_EQ(service->PurchaseProduct("gems", std::nullopt, "payload-1"), PurchaseRequestResult::OK);
    ASSERT_EQ(service->PurchaseProduct("coins", std::nullopt, "payload-2"), PurchaseRequestResult::OK);
    // The code and message go through unchanged. A failure or cancellation has nothing to
    // validate, so no "validate" line comes first even though a processor is subscribed.
    module->Fail("gems", 7, "card declined");
    module->Cancel("coins");
    Settle();
    EXPECT_THAT(events, ElementsAre("failed gems payload-1 7 card declined", "cancelled coins payload-2"));
    EXPECT_THAT(StoredOrEmpty(Service::productUserDataPersistenceKey), IsEmpty());
    EXPECT_THAT(offMainThread, IsEmpty());
}

// Purchases of one product started before any is delivered: each keeps its
// own payload, saved in start order, also across a restart, and each store
// outcome takes the oldest.
TEST_F(PurchaseServiceTest, PurchasesOfOneProductStartedTogetherEachKeepTheirOwnPayload) {
    struct Case {
        const char* name;
        // The run ends after the three starts and a new service reads the payloads back before any
        // delivery.
        bool restart;
        // The first store outcome is a failure, which must use up payload-1 just as a delivery
        // would.
        bool failFirst;
    };
    const Case cases[] = {
        {"delivered in this run", false, false},
        {"delivered to the next run", true, false},
        {"the first fails", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        requests.clear();
        Start();
        for (const char* payload : {"payload-1", "payload-2", "payload-3"}) {
            ASSERT_EQ(service->PurchaseProduct("gems", std::nullopt, payload), PurchaseRequestResult::OK);
        }
        EXPECT_EQ(StoredOrEmpty(Service::productUserDataPersistenceKey),
                  (UserDataMap{{"gems", "payload-1"}}));
        EXPECT_EQ(StoredLater(), (UserDataListMap{{"gems", {"payload-2", "payload-3"}}}));
        if (c.restart) {
            EndRun();
            Start();
        }
        // The list joins both saved keys, oldest first, and reads the same whether the payloads
        // were kept in memory or loaded from the folder.
        EXPECT_THAT(service->PendingUserDataListForProduct("gems"),
                    ElementsAre("payload-1", "payload-2", "payload-3"));

        std::vector<std::string> expected;
        std::vector<std::string> tokens;
        if (c.failFirst) {
            module->Fail("gems", 7, "card declined");
            expected.push_back("failed gems payload-1 7 card declined");
        } else {
            tokens.push_back(module->Deliver("gems"));
            expected.push_back("validate gems " + tokens.back() + " payload-1");
        }
        Settle();
        // Once payload-1 is used, payload-2 moves from the later list into the product map, so the
        // map again holds the oldest one waiting.
        EXPECT_EQ(StoredOrEmpty(Service::productUserDataPersistenceKey),
                  (UserDataMap{{"gems", "payload-2"}}));
        EXPECT_EQ(StoredLater(), (UserDataListMap{{"gems", {"payload-3"}}}));
        for (const char* payload : {"payload-2", "payload-3"}) {
            tokens.push_back(module->Deliver("gems"));
            expected.push_back("validate gems " + tokens.back() + " " + payload);
            // Settling after each delivery means it has taken its payload before the next one is
            // made.
            Settle();
        }
        EXPECT_EQ(events, expected);
        EXPECT_THAT(StoredOrEmpty(Service::productUserDataPersistenceKey), IsEmpty());
        EXPECT_THAT(StoredLater(), IsEmpty());
        EXPECT_EQ(service->UserDataForTransaction(tokens.back()), std::optional<std::string>("payload-3"));
        // Saves the emptied slots. The restart case wrote all three payloads to the folder, and
        // without this save the next case's Start would load them again.
        EndRun();
    }
    EXPECT_THAT(offMainThread, IsEmpty());
}

// A purchase of an earlier install the store restores is not one this
// service started: it carries no payload and leaves the payload of the
// purchase started meanwhile to that purchase's own delivery.
TEST_F(PurchaseServiceTest, ARestoredPurchaseTheServiceDidNotStartCarriesNoPayload) {
    Start(false);
    ASSERT_NO_FATAL_FAILURE(RegisterNonConsumable("no_ads"));
    // Owned in the store without a PurchaseProduct call, so the service has no record of starting
    // it.
    const std::string earlier = module->AddOwnedPurchase("no_ads");
    ASSERT_EQ(service->PurchaseProduct("no_ads", std::nullopt, "payload-1"), PurchaseRequestResult::OK);

    Platform::Task<RestoreOperationResult> restored = service->RestorePurchases();
    Settle();
    ASSERT_TRUE(restored.IsCompletedSuccessfully());
    EXPECT_THAT(events, ElementsAre("restored no_ads " + earlier + " <none> restore"));
    // If the restore had taken payload-1, the delivery below would have been left with none, and
    // the payload would be tied to the wrong transaction.
    EXPECT_EQ(service->PendingUserDataForProduct("no_ads"), std::optional<std::string>("payload-1"));
    EXPECT_EQ(service->UserDataForTransaction(earlier), std::nullopt);

    const std::string token = module->Deliver("no_ads");
    Settle();
    EXPECT_THAT(events, ElementsAre("restored no_ads " + earlier + " <none> restore",
                                    "complete no_ads " + token + " payload-1"));
}

// A purchase the service started that the store first reports as a restore
// (as it does with one cut off by the application's end) is that purchase:
// it takes the product's oldest waiting payload, in the same run and after a
// restart, when the store bought it after the start (a few minutes of clock
// difference allowed). Bought before the start, or without a date, it is
// not one the service started, and the payloads wait.
TEST_F(PurchaseServiceTest, ARestoreOfAStartedPurchaseTakesItsOwnWaitingPayload) {
    struct Case {
        const char* name;
        bool restart;
        std::optional<double> boughtAfterStart;  // seconds; absent: no purchase date
        // Whether the restore takes payload-1; if not, both payloads must still be waiting
        // afterwards.
        bool taken;
    };
    const Case cases[] = {
        {"same run", false, 2.0, true},
        {"after a restart", true, 2.0, true},
        {"the device's clock a minute ahead", true, -60.0, true},
        {"bought a day before the start", false, -86400.0, false},
        {"bought a day before the start, after a restart", true, -86400.0, false},
        {"no purchase date", false, std::nullopt, false},
    };
    // A clock moved by hand makes the start times exact, so the offsets in the cases do not depend
    // on how long the test runs.
    Platform::ManualWallClock clock;
    // Uninstalls the clock when the test ends, also when a fatal assertion leaves early. It is
    // declared after the clock and so is destroyed before it, and no pointer to a dead clock stays
    // installed.
    struct Installed {
        explicit Installed(const Platform::IWallClock& installed) {
            Platform::WallClock::SetCurrent(&installed);
        }
        ~Installed() { Platform::WallClock::SetCurrent(nullptr); }
    } installed(clock);
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string product = "no_ads";
        events.clear();
        requests.clear();
        // Keeps the cases apart in time: a purchase dated 24 hours before this start is still 24
        // hours or more after the starts of the case before.
        clock.Advance(std::chrono::hours(48));
        Start();
        // Seconds since the epoch, the unit of boughtAfterStart. An offset of -60 gives a date one
        // minute before the recorded start, which must still count as bought after it.
        const double started = std::chrono::duration<double>(clock.UtcNow().time_since_epoch()).count();
        ASSERT_EQ(service->PurchaseProduct(product, std::nullopt, "payload-1"), PurchaseRequestResult::OK);
        // Puts the second start one second after the first. An offset of 2 is then later than
        // both, so the payload taken shows that the oldest one wins.
        clock.Advance(std::chrono::seconds(1));
        ASSERT_EQ(service->PurchaseProduct(product, std::nullopt, "payload-2"), PurchaseRequestResult::OK);
        if (c.restart) {
            EndRun();
            Start();
        }
        // The token differs in each case, because payloads saved under a token outlive the run and
        // a repeated token could find the one from an earlier case.
        const std::string token = "cut-off-" + std::to_string(++run);
        std::optional<Orvex::Core::DateTime> bought;
        if (c.boughtAfterStart) {
            bought = Orvex::Core::UnixTimeHelper::TryToDateTime(started + *c.boughtAfterStart,
                                                                Orvex::Core::DateTimeKind::Utc);
        }
        auto restored = std::make_shared<GooglePlayTransaction>(
            product, token, "GPA.7", true, false, bought, std::nullopt,
            std::make_shared<GooglePlayReceipt>("data", "sig"));
        // Handed straight to the listener instead of through the module, so the test decides the
        // token and the purchase date the service sees.
        OnStoreThread([this, restored] { service->OnPurchaseProcessRestored(restored); });
        Settle();
        const std::string payload = c.taken ? "payload-1" : "<none>";
        EXPECT_THAT(events, ElementsAre("validate " + product + " " + token + " " + payload));
        const std::vector<std::string> waiting = c.taken ? std::vector<std::string>{"payload-2"}
                                                         : std::vector<std::string>{"payload-1", "payload-2"};
        EXPECT_EQ(service->PendingUserDataListForProduct(product), waiting);
        EXPECT_EQ(service->UserDataForTransaction(token),
                  c.taken ? std::optional<std::string>("payload-1") : std::nullopt);
        // The two started purchases delivered: no payload waits for the next case.
        (void)module->Deliver(product);
        (void)module->Deliver(product);
        Settle();
        EXPECT_THAT(service->PendingUserDataListForProduct(product), IsEmpty());
        EndRun();
    }
    EXPECT_THAT(offMainThread, IsEmpty());
}

TEST_F(PurchaseServiceTest, TwoPurchasesOfOneProductEachEndWithTheirOwnOutcomeInEitherOrder) {
    for (const bool secondFirst : {false, true}) {
        SCOPED_TRACE(secondFirst ? "second answered first" : "first answered first");
        events.clear();
        requests.clear();
        Start();
        ASSERT_EQ(service->PurchaseProduct("gems", std::nullopt, "payload-1"), PurchaseRequestResult::OK);
        const std::string first = module->Deliver("gems");
        Settle();
        ASSERT_EQ(service->PurchaseProduct("gems", std::nullopt, "payload-2"), PurchaseRequestResult::OK);
        const std::string second = module->Deliver("gems");
        Settle();
        ASSERT_EQ(requests.size(), 2u);
        // Drops the two "validate" lines, so the comparison below covers the outcomes alone.
        events.clear();
        const std::size_t finishesBefore = module->FinishRequests().size();

        // Both answers are given before any Settle, so two finishes of the same product are
        // outstanding together. The store's confirmation names only the product, not the token, so
        // the service has to match confirmations to finishes in the order it asked for them.
        if (secondFirst) {
            requests[1]->setResult(ExternalProcessingResult::Invalidated);
            requests[0]->setResult(ExternalProcessingResult::Validated);
        } else {
            requests[0]->setResult(ExternalProcessingResult::Validated);
            requests[1]->setResult(ExternalProcessingResult::Invalidated);
        }
        Settle();
        const std::string completed = "complete gems " + first + " payload-1";
        const std::string failed = "failed gems payload-2 99 Purchase invalidated";
        const std::vector<std::string> finishes = module->FinishRequests();
        ASSERT_EQ(finishes.size(), finishesBefore + 2);
        // The last two requests belong to this case; the size check above makes sure that they
        // exist and that there are no others.
        const std::vector<std::string> asked(finishes.end() - 2, finishes.end());
        if (secondFirst) {
            EXPECT_THAT(asked, ElementsAre(second, first));
            EXPECT_THAT(events, ElementsAre(failed, completed));
        } else {
            EXPECT_THAT(asked, ElementsAre(first, second));
            EXPECT_THAT(events, ElementsAre(completed, failed));
        }
    }
    EXPECT_THAT(offMainThread, IsEmpty());
}

TEST_F(PurchaseServiceTest, AConfirmationWithNoFinishWaitingDoesNothing) {
    Start();
    // Each callback refers to work the service did not ask for: no finish is pending for gems and
    // no restore is running. They must be ignored, with no event and no failure.
    OnStoreThread([this] {
        service->OnFinishPurchaseComplete("gems");
        service->OnFinishPurchaseFailed("gems", "no such purchase");
        service->OnRestorePurchasesComplete();
    });
    Settle();
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(PurchaseServiceTest, ADeliveryAgainWhileItsFinishIsPendingIsNotFinishedTwice) {
    Start(false);
    // A purchase of an earlier run the module has forgotten: its finish is
    // never confirmed for the product, so it stays pending here.
    auto delivered = std::make_shared<GooglePlayTransaction>(
        "gems", "old-token", "GPA.1", false, false, std::nullopt, std::nullopt,
        std::make_shared<GooglePlayReceipt>("data", "sig"));
    // Each call gets a copy of its own, so the repeat can be recognised only by its transaction id
    // and not by being the same object.
    OnStoreThread([this, delivered] {
        service->OnPurchaseProcessComplete(std::make_shared<GooglePlayTransaction>(*delivered));
        service->OnPurchaseProcessRestored(std::make_shared<GooglePlayTransaction>(*delivered));
    });
    Settle();
    EXPECT_THAT(module->FinishRequests(), ElementsAre("old-token"));
    EXPECT_THAT(events, IsEmpty());

    // The first confirmation ends the pending finish and the second finds none, so one event is
    // expected. It is "complete", the kind of the first delivery, although the repeat came as a
    // restore.
    OnStoreThread([this] {
        service->OnFinishPurchaseComplete("gems");
        service->OnFinishPurchaseComplete("gems");
    });
    Settle();
    EXPECT_THAT(events, ElementsAre("complete gems old-token <none>"));
}

TEST_F(PurchaseServiceTest, TheGateHoldsADeliveryUntilTheStoreReportsItAgain) {
    Start();
    bool open = false;
    // The gate is asked at each delivery and reads the flag by reference. The test changes the
    // flag only after Settle, when the module has no callback running.
    service->SetCanProcessPurchasesCallback([&open] { return open; });
    ASSERT_EQ(service->PurchaseProduct("gems", std::nullopt, "payload-1"), PurchaseRequestResult::OK);
    const std::string token = module->Deliver("gems");
    Settle();
    // A closed gate leaves no trace: no event, no finish, and the payload still in the product's
    // slot. The store keeps the purchase unfinished, so it can report it again.
    EXPECT_THAT(events, IsEmpty());
    EXPECT_THAT(module->FinishRequests(), IsEmpty());
    EXPECT_EQ(service->PendingUserDataForProduct("gems"), std::optional<std::string>("payload-1"));

    open = true;
    module->Redeliver(token);
    Settle();
    EXPECT_THAT(events, ElementsAre("validate gems " + token + " payload-1"));
}

TEST_F(PurchaseServiceTest, APurchaseDeliveredToTheNextRunFindsItsPayloadInTheSavedData) {
    Start();
    ASSERT_EQ(service->PurchaseProduct("gems", std::string("user-1"), "payload-1"),
              PurchaseRequestResult::OK);
    // The run ends with its save written.
    stores.back()->StartBulkSave();
    stores.back()->StopBulkSave();
    stores.back()->WaitForRunningSyncs();

    // A new service over a new persistence instance reads the same data folder.
    Start();
    // This service made no purchase itself, so the payload can only have come from the saved data.
    EXPECT_EQ(service->PendingUserDataForProduct("gems"), std::optional<std::string>("payload-1"));
    const std::string token = module->Deliver("gems");
    Settle();
    EXPECT_THAT(events, ElementsAre("validate gems " + token + " payload-1"));
    EXPECT_EQ(service->UserDataForTransaction(token), std::optional<std::string>("payload-1"));
    // The payload was moved and not copied: once the token has it, a later purchase of gems cannot
    // be given it again.
    EXPECT_EQ(service->PendingUserDataForProduct("gems"), std::nullopt);
}

TEST_F(PurchaseServiceTest, ARestoredPurchaseEndsAsRestoredWithItsPayload) {
    Start(false);
    ASSERT_NO_FATAL_FAILURE(RegisterNonConsumable("no_ads"));
    ASSERT_EQ(service->PurchaseProduct("no_ads", std::nullopt, "payload-1"), PurchaseRequestResult::OK);
    const std::string token = module->Deliver("no_ads");
    Settle();
    ASSERT_THAT(events, ElementsAre("complete no_ads " + token + " payload-1"));
    events.clear();

    // The restore answers in two ways: each purchase as an event, the whole operation through the
    // task.
    Platform::Task<RestoreOperationResult> restored = service->RestorePurchases();
    Settle();
    ASSERT_TRUE(restored.IsCompletedSuccessfully());
    EXPECT_TRUE(restored.GetResult().Success());
    // The payload is still kept under the token after the purchase was completed, which is how a
    // later restore can carry it.
    EXPECT_THAT(events, ElementsAre("restored no_ads " + token + " payload-1 restore"));

    // The store's message becomes the result's Error, while the task itself completes
    // successfully, so callers have to check the result rather than expect an exception.
    module->FailNextRestore("store offline");
    Platform::Task<RestoreOperationResult> failed = service->RestorePurchases();
    Settle();
    ASSERT_TRUE(failed.IsCompletedSuccessfully());
    EXPECT_EQ(failed.GetResult().Error, std::optional<std::string>("store offline"));
    EXPECT_THAT(offMainThread, IsEmpty());
}

TEST_F(PurchaseServiceTest, AnAppleDeliveryFindsThePayloadOfItsOriginalTransaction) {
    Start();
    ASSERT_EQ(service->PurchaseProduct("gems", std::nullopt, "payload-1"), PurchaseRequestResult::OK);
    const std::string token = module->Deliver("gems");
    Settle();
    auto renewal = std::make_shared<AppleTransaction>("gems", "renewal-1", false, std::nullopt, std::nullopt,
                                                      nullptr, std::nullopt);
    // The only link to the payload: gems has none waiting any more, and "renewal-1" has not been
    // seen before. The service looks it up under the original id.
    renewal->OriginalTransactionId = token;
    OnStoreThread([this, renewal] { service->OnPurchaseProcessComplete(renewal); });
    Settle();
    EXPECT_THAT(events,
                ElementsAre("validate gems " + token + " payload-1", "validate gems renewal-1 payload-1"));
    // The payload is copied to the renewal's own id and the original entry stays, so another
    // renewal of the same purchase could find it too.
    EXPECT_EQ(StoredOrEmpty(Service::transactionUserDataPersistenceKey),
              (UserDataMap{{token, "payload-1"}, {"renewal-1", "payload-1"}}));
}

TEST_F(PurchaseServiceTest, LogsNameProductsAndResultsButNoPayloadOrReceipt) {
    Start();
    ASSERT_EQ(service->PurchaseProduct("gems", std::nullopt, "secret-payload"), PurchaseRequestResult::OK);
    const std::string token = module->Deliver("gems");
    Settle();
    ASSERT_EQ(requests.size(), 1u);
    // Taking the purchase through to its finish brings the messages of every step into the log,
    // not just those of the start and the delivery.
    requests[0]->setResult(ExternalProcessingResult::Validated);
    Settle();
    const std::string receipt = module->FindPurchase(token)->receiptData;
    // Every record is searched for the payload, the purchase token and the receipt data, so a new
    // log message that includes one of them fails here.
    for (const auto& record : log.Records()) {
        EXPECT_EQ(record.text.find("secret-payload"), std::string::npos) << record.text;
        EXPECT_EQ(record.text.find(token), std::string::npos) << record.text;
        EXPECT_EQ(record.text.find(receipt), std::string::npos) << record.text;
    }
}

}  // namespace
