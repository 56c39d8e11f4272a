#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "monetization/purchases/BindingsListener.h"
#include "monetization/purchases/InAppPurchasesBindings.h"
#include "monetization/purchases/InAppPurchasesBindings_Java.h"
#include "platform/java/FakeJavaBridge.h"
#include "platform/store/FakeInAppPurchasesModule.h"
#include "support/CoreFixture.h"

namespace {

namespace Module = Platform::Store::InAppPurchasesModule;
using Orvex::InAppPurchasing::BindingsListener;
using Orvex::InAppPurchasing::InAppPurchasesBindings;
using Orvex::InAppPurchasing::InAppPurchasesBindings_Java;
using Orvex::InAppPurchasing::PurchaseRequestResult;
using Orvex::InAppPurchasing::Transaction;
using Platform::Java::FakeJavaBridge;
using Platform::Java::FakeJavaObject;
using Platform::Java::JavaArgs;
using Platform::Java::JavaObjectPtr;
using Platform::Java::JavaValue;
using Platform::Java::StringArray;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// The purchase service's side: records every callback with its thread and
// whether the thread counted as inside a module callback; may run a hook.
class RecordingListener final : public Orvex::InAppPurchasing::InAppPurchasesBindingsListener {
public:
    struct Call {
        std::string name;
        std::vector<std::string> texts;
        std::shared_ptr<Transaction> transaction;
        std::int32_t code = 0;
        std::thread::id thread;
        bool onJavaToNativeCall = false;
    };

    void OnRegisterProductsComplete(const std::vector<std::string>& ids) override {
        Add("registerComplete", ids);
    }
    void OnRegisterProductsFailed(const std::vector<std::string>& ids) override {
        Add("registerFailed", ids);
    }
    void OnPurchaseProcessComplete(std::shared_ptr<Transaction> transaction) override {
        Add("complete", {}, std::move(transaction));
    }
    void OnPurchaseProcessFailed(const std::string& productId, std::int32_t errorCode,
                                 const std::string& errorMessage) override {
        Add("failed", {productId, errorMessage}, nullptr, errorCode);
    }
    void OnPurchaseProcessCancelled(const std::string& productId) override { Add("cancelled", {productId}); }
    void OnPurchaseProcessRestored(std::shared_ptr<Transaction> transaction) override {
        Add("restored", {}, std::move(transaction));
    }
    void OnRestorePurchasesComplete() override { Add("restoreComplete"); }
    void OnRestorePurchasesFailed(const std::string& error) override { Add("restoreFailed", {error}); }
    void OnFinishPurchaseComplete(const std::string& productId) override {
        Add("finishComplete", {productId});
    }
    void OnFinishPurchaseFailed(const std::string& productId, const std::string& error) override {
        Add("finishFailed", {productId, error});
    }

    std::vector<Call> Calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const Call& call : Calls()) names.push_back(call.name);
        return names;
    }

    std::function<void(const Call&)> onCall;

private:
    void Add(std::string name, std::vector<std::string> texts = {},
             std::shared_ptr<Transaction> transaction = nullptr, std::int32_t code = 0) {
        Call call;
        call.name = std::move(name);
        call.texts = std::move(texts);
        call.transaction = std::move(transaction);
        call.code = code;
        call.thread = std::this_thread::get_id();
        call.onJavaToNativeCall = InAppPurchasesBindings::IsOnJavaToNativeCall(call.thread);
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(call);
        }
        if (onCall) onCall(call);
    }

    std::mutex mutex_;
    std::vector<Call> calls_;
};

class InAppPurchasesBindingsTest : public CorvaTest::CoreTest {
protected:
    InAppPurchasesBindingsTest() {
        activity->SetField("name", std::string("MainActivity"));
        java.SetActivity(activity);
        Platform::Java::JavaInterop::SetCurrent(&java);
        module.AddProduct({"gems_small", 0.99, "EUR", "0,99 €"});
        module.AddProduct({"no_ads", 2.99, "EUR", "2,99 €"});
    }
    void TearDown() override {
        InAppPurchasesBindings::setListener(nullptr);
        module.WaitIdle();
        CoreTest::TearDown();
    }

    void Listen() { InAppPurchasesBindings::setListener(&listener); }
    static std::shared_ptr<FakeJavaObject> Record(double purchaseDate, double expirationDate) {
        auto record = std::make_shared<FakeJavaObject>(Module::TransactionClass);
        record->SetField("_token", std::string("token-7"));
        record->SetField("_productId", std::string("gems_small"));
        record->SetField("_receiptData", std::string("{\"orderId\":\"GPA.7\"}"));
        record->SetField("_signature", std::string("c2lnbmF0dXJl"));
        record->SetField("_orderId", std::string("GPA.7"));
        record->SetField("_purchaseDate", purchaseDate);
        record->SetField("_subscriptionExpirationDate", expirationDate);
        record->SetField("_isRestore", true);
        record->SetField("_isPendingPayment", true);
        return record;
    }

    FakeJavaBridge java;
    std::shared_ptr<FakeJavaObject> activity = std::make_shared<FakeJavaObject>("android.app.Activity");
    Platform::Store::FakeInAppPurchasesModule module{java};
    RecordingListener listener;
};

TEST(FlatStringToList, SplitsAtEverySeparatorKeepingEmptyPieces) {
    struct Case {
        std::optional<std::string> flat;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {std::nullopt, {}},
        {"", {}},
        {"gems_small", {"gems_small"}},
        {"gems_small|no_ads", {"gems_small", "no_ads"}},
        {"gems_small||no_ads", {"gems_small", "", "no_ads"}},
        {"gems_small|", {"gems_small", ""}},
        {"|", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flat.value_or("<absent>"));
        EXPECT_EQ(InAppPurchasesBindings_Java::FlatStringToList(c.flat), c.ids);
    }
}

TEST(ConvertToTransaction, ReadsTheNineFieldsByTheirJavaNames) {
    auto record = std::make_shared<FakeJavaObject>(Module::TransactionClass);
    record->SetField("_token", std::string("token-7"));
    record->SetField("_productId", std::string("gems_small"));
    record->SetField("_receiptData", std::string("data"));
    record->SetField("_signature", std::string("sig"));
    record->SetField("_orderId", JavaValue{});
    record->SetField("_purchaseDate", 12.5);
    record->SetField("_subscriptionExpirationDate", -1.0);
    record->SetField("_isRestore", false);
    record->SetField("_isPendingPayment", true);

    const auto converted = InAppPurchasesBindings_Java::ConvertToTransaction(record);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->token, "token-7");
    EXPECT_EQ(converted->productId, "gems_small");
    EXPECT_EQ(converted->receiptData, "data");
    EXPECT_EQ(converted->signature, "sig");
    EXPECT_EQ(converted->orderId, "");  // a null String reads as empty
    EXPECT_EQ(converted->purchaseDate, 12.5);
    EXPECT_EQ(converted->subscriptionExpirationDate, -1.0);
    EXPECT_FALSE(converted->isRestore);
    EXPECT_TRUE(converted->isPendingPayment);
    EXPECT_THAT(record->FieldReads(),
                UnorderedElementsAre("_token", "_productId", "_receiptData", "_signature", "_orderId",
                                     "_purchaseDate", "_subscriptionExpirationDate", "_isRestore",
                                     "_isPendingPayment"));

    EXPECT_FALSE(InAppPurchasesBindings_Java::ConvertToTransaction(nullptr));
    auto partial = std::make_shared<FakeJavaObject>(Module::TransactionClass);
    partial->SetField("_token", std::string("token-8"));
    EXPECT_THROW((void)InAppPurchasesBindings_Java::ConvertToTransaction(partial),
                 Platform::Java::JavaException);
}

// A record without a product would be validated and granted as product "":
// the bridge refuses it with an error and goes on with the next one.
TEST_F(InAppPurchasesBindingsTest, ARecordWithoutAProductIdIsRefusedAndTheNextOneStillArrives) {
    Listen();
    const auto proxy =
        InAppPurchasesBindings_Java::Create(java, activity, std::make_shared<BindingsListener>());
    auto nullId = Record(0, -1);
    nullId->SetField("_productId", JavaValue{});
    auto emptyId = Record(0, -1);
    emptyId->SetField("_productId", std::string());
    for (const char* method : {Module::PurchaseComplete, Module::PurchaseRestored}) {
        SCOPED_TRACE(method);
        EXPECT_FALSE(InAppPurchasesBindings_Java::ConvertToTransaction(nullId));
        (void)proxy->Invoke(method, JavaArgs{JavaValue{nullId}});
        (void)proxy->Invoke(method, JavaArgs{JavaValue{emptyId}});
        (void)proxy->Invoke(method, JavaArgs{JavaValue{JavaObjectPtr(Record(0, -1))}});
    }
    EXPECT_THAT(listener.Names(), ElementsAre("complete", "restored"));
    for (const auto& call : listener.Calls()) EXPECT_EQ(call.transaction->ProductId, "gems_small");
    std::size_t refused = 0;
    for (const auto& record : log.Records()) {
        if (record.level == Platform::LogLevel::Error &&
            record.text == InAppPurchasesBindings_Java::RecordWithoutProductIdError)
            ++refused;
    }
    EXPECT_EQ(refused, 6u);
    EXPECT_EQ(std::string(InAppPurchasesBindings_Java::RecordWithoutProductIdError),
              "[InAppPurchases] A store purchase record without a product id was refused");
}

TEST(BuildGooglePlayTransaction, DatesFromNonNegativeSecondsAndTheRestAsRecorded) {
    struct Case {
        double seconds;
        std::optional<std::int64_t> ticks;
    };
    constexpr std::int64_t Epoch = Orvex::Core::DateTime::UnixEpochTicks;
    constexpr std::int64_t PerSecond = Orvex::Core::DateTime::TicksPerSecond;
    const Case cases[] = {
        {-1, std::nullopt},
        {-0.5, std::nullopt},
        {0, Epoch},
        {1'700'000'000.25, Epoch + 1'700'000'000 * PerSecond + PerSecond / 4},
        // What the module has no business sending reads as no date.
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {-std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {-std::numeric_limits<double>::infinity(), std::nullopt},
        {1e300, std::nullopt},
        {253'402'300'800.0, std::nullopt},  // 10000-01-01
        {253'402'300'799.0, Epoch + 253'402'300'799 * PerSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Orvex::InAppPurchasing::InAppPurchases::Transaction record;
        record.token = "token-7";
        record.productId = "gems_small";
        record.receiptData = "data";
        record.signature = "sig";
        record.orderId = "GPA.7";
        record.purchaseDate = c.seconds;
        record.subscriptionExpirationDate = c.seconds;
        record.isRestore = true;
        record.isPendingPayment = true;

        const auto transaction = BindingsListener::BuildGooglePlayTransaction(record);
        for (const auto& date : {transaction->PurchaseDate, transaction->SubscriptionExpirationDate}) {
            ASSERT_EQ(date.has_value(), c.ticks.has_value());
            if (!date) continue;
            EXPECT_EQ(date->Ticks, *c.ticks);
            EXPECT_EQ(date->Kind, Orvex::Core::DateTimeKind::Utc);
        }
        EXPECT_EQ(transaction->ProductId, "gems_small");
        EXPECT_EQ(transaction->TransactionId, "token-7");
        EXPECT_EQ(transaction->OrderId, "GPA.7");
        EXPECT_TRUE(transaction->IsRestore);
        EXPECT_TRUE(transaction->IsPendingPayment);
        EXPECT_FALSE(transaction->UserData);
        const auto* receipt =
            dynamic_cast<const Orvex::InAppPurchasing::GooglePlayReceipt*>(transaction->Receipt.get());
        ASSERT_NE(receipt, nullptr);
        EXPECT_EQ(receipt->Data, "data");
        EXPECT_EQ(receipt->Signature, "sig");
    }
}

TEST(ExternalProcessingRequest, FirstResultWins) {
    Platform::TaskCompletionSource<Orvex::InAppPurchasing::ExternalProcessingResult> promise;
    Orvex::InAppPurchasing::ExternalProcessingRequest request(Transaction{}, promise);
    EXPECT_TRUE(request.setResult(Orvex::InAppPurchasing::ExternalProcessingResult::Invalidated));
    EXPECT_FALSE(request.setResult(Orvex::InAppPurchasing::ExternalProcessingResult::Validated));
    const auto task = promise.GetTask();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), Orvex::InAppPurchasing::ExternalProcessingResult::Invalidated);
}

TEST_F(InAppPurchasesBindingsTest, FirstUseRegistersTheStoreProviderOverTheDelegateProxyOnce) {
    Listen();
    (void)InAppPurchasesBindings::GetPrice("gems_small");

    const auto calls = java.Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, FakeJavaBridge::CallKind::Activity);
    EXPECT_EQ(calls[1].kind, FakeJavaBridge::CallKind::New);
    EXPECT_EQ(calls[1].className, "com.orvex.inapppurchases.providers.GoogleProvider");
    ASSERT_EQ(calls[1].args.size(), 2u);
    EXPECT_EQ(Platform::Java::As<JavaObjectPtr>(calls[1].args[0]), activity);
    const auto proxy = Platform::Java::As<Platform::Java::JavaProxyPtr>(calls[1].args[1]);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->JavaInterface(), "com.orvex.inapppurchases.ProviderDelegate");
    EXPECT_EQ(calls[2].className, "com.orvex.inapppurchases.InAppPurchases");
    EXPECT_EQ(calls[2].methodName, "registerProvider");
    EXPECT_EQ(java.StaticCalls(Module::EntryClass, "registerProvider").size(), 1u);
}

TEST_F(InAppPurchasesBindingsTest, CallsTheModuleWithItsArgumentsInOrder) {
    Listen();
    EXPECT_TRUE(InAppPurchasesBindings::RegisterProducts(std::vector<std::string>{"no_ads"}, std::nullopt,
                                                         std::vector<std::string>{"vip"}));
    EXPECT_EQ(InAppPurchasesBindings::PerformPurchase("gems_small", std::nullopt), PurchaseRequestResult::OK);
    EXPECT_EQ(InAppPurchasesBindings::PerformPurchase("gems_small", "user-1"), PurchaseRequestResult::OK);
    EXPECT_DOUBLE_EQ(InAppPurchasesBindings::GetPrice("no_ads"), 2.99);
    EXPECT_EQ(InAppPurchasesBindings::GetCurrencyCode("no_ads"), "EUR");
    EXPECT_EQ(InAppPurchasesBindings::GetPriceString("no_ads"), "2,99 €");
    Transaction purchase;
    purchase.ProductId = "gems_small";
    purchase.TransactionId = "token-1";
    InAppPurchasesBindings::FinishTransaction(purchase);
    InAppPurchasesBindings::ForceUpdate();
    InAppPurchasesBindings::RestorePurchases();
    InAppPurchasesBindings::SetProductStorePromotionOrder({"no_ads"});
    InAppPurchasesBindings::SetProductStoreVisibility(
        {{"no_ads", Orvex::InAppPurchasing::PromotionVisibility::Hide}});
    EXPECT_FALSE(InAppPurchasesBindings::FetchProductStorePromotionOrder());
    EXPECT_FALSE(InAppPurchasesBindings::FetchProductStoreVisibility());

    std::vector<std::string> methods;
    for (const auto& call : java.Calls()) {
        if (call.kind == FakeJavaBridge::CallKind::Static) methods.push_back(call.methodName);
    }
    EXPECT_THAT(methods, ElementsAre("registerProvider", "registerProducts", "performPurchase",
                                     "performPurchase", "getPrice", "getCurrencyCode", "getPriceString",
                                     "finishTransaction", "forceUpdate", "restorePurchases"));
    const auto registered = java.StaticCalls(Module::EntryClass, "registerProducts").at(0).args;
    ASSERT_EQ(registered.size(), 3u);
    EXPECT_EQ(std::get<StringArray>(registered[0]), StringArray{"no_ads"});
    EXPECT_EQ(std::get<StringArray>(registered[1]), StringArray{});
    EXPECT_EQ(std::get<StringArray>(registered[2]), StringArray{"vip"});
    const auto purchases = java.StaticCalls(Module::EntryClass, "performPurchase");
    EXPECT_EQ(std::get<std::string>(purchases[0].args.at(0)), "gems_small");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(purchases[0].args.at(1)));
    EXPECT_EQ(std::get<std::string>(purchases[1].args.at(1)), "user-1");
    EXPECT_EQ(
        std::get<std::string>(java.StaticCalls(Module::EntryClass, "finishTransaction").at(0).args.at(0)),
        "token-1");
    EXPECT_EQ(module.Purchases().at(1).accountId, "user-1");
}

TEST_F(InAppPurchasesBindingsTest, PerformPurchaseAnswersTheOrdinalOfTheModulesAnswer) {
    Listen();
    struct Case {
        std::int32_t ordinal;
        PurchaseRequestResult result;
    };
    const Case cases[] = {
        {0, PurchaseRequestResult::OK},      {1, PurchaseRequestResult::Invalid},
        {2, PurchaseRequestResult::Unknown}, {3, PurchaseRequestResult::NotAllowed},
        {4, PurchaseRequestResult::Error},   {7, PurchaseRequestResult::Error},
        {-1, PurchaseRequestResult::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ordinal);
        module.SetPurchaseAnswer(c.ordinal);
        EXPECT_EQ(InAppPurchasesBindings::PerformPurchase("gems_small", "user-1"), c.result);
    }
}

TEST_F(InAppPurchasesBindingsTest, ForwardsEveryCallbackConvertedOnTheModulesThreads) {
    Listen();
    ASSERT_TRUE(InAppPurchasesBindings::RegisterProducts(
        std::vector<std::string>{"no_ads"}, std::vector<std::string>{"gems_small"}, std::nullopt));
    module.SetPurchaseDate(0);
    ASSERT_EQ(InAppPurchasesBindings::PerformPurchase("gems_small", "user-1"), PurchaseRequestResult::OK);
    ASSERT_EQ(InAppPurchasesBindings::PerformPurchase("gems_small", "user-1"), PurchaseRequestResult::OK);
    ASSERT_EQ(InAppPurchasesBindings::PerformPurchase("no_ads", "user-1"), PurchaseRequestResult::OK);
    const std::string token = module.Deliver("gems_small");
    module.Fail("gems_small", 6, "Item unavailable");
    module.Cancel("no_ads");
    module.WaitIdle();
    Transaction delivered;
    delivered.TransactionId = token;
    InAppPurchasesBindings::FinishTransaction(delivered);
    module.FailNextFinish("Service disconnected");
    InAppPurchasesBindings::FinishTransaction(delivered);
    module.FailNextRestore("Not signed in");
    InAppPurchasesBindings::RestorePurchases();
    InAppPurchasesBindings::RestorePurchases();
    module.WaitIdle();

    EXPECT_THAT(listener.Names(),
                ElementsAre("registerComplete", "complete", "failed", "cancelled", "finishComplete",
                            "finishFailed", "restoreFailed", "restoreComplete"));
    const auto calls = listener.Calls();
    EXPECT_THAT(calls[0].texts, ElementsAre("no_ads", "gems_small"));
    const auto* google =
        dynamic_cast<const Orvex::InAppPurchasing::GooglePlayTransaction*>(calls[1].transaction.get());
    ASSERT_NE(google, nullptr);
    EXPECT_EQ(google->TransactionId, token);
    EXPECT_EQ(google->ProductId, "gems_small");
    EXPECT_FALSE(google->IsRestore);
    ASSERT_TRUE(google->PurchaseDate);
    EXPECT_EQ(google->PurchaseDate->Ticks, Orvex::Core::DateTime::UnixEpochTicks);
    EXPECT_FALSE(google->SubscriptionExpirationDate);
    EXPECT_THAT(calls[2].texts, ElementsAre("gems_small", "Item unavailable"));
    EXPECT_EQ(calls[2].code, 6);
    EXPECT_THAT(calls[3].texts, ElementsAre("no_ads"));
    EXPECT_THAT(calls[4].texts, ElementsAre("gems_small"));
    EXPECT_THAT(calls[5].texts, ElementsAre("gems_small", "Service disconnected"));
    EXPECT_THAT(calls[6].texts, ElementsAre("Not signed in"));

    const auto threads = module.ThreadIds();
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        EXPECT_NE(std::find(threads.begin(), threads.end(), call.thread), threads.end());
        EXPECT_TRUE(call.onJavaToNativeCall);
        EXPECT_FALSE(InAppPurchasesBindings::IsOnJavaToNativeCall(call.thread));
    }
    EXPECT_TRUE(module.Errors().empty());
}

TEST_F(InAppPurchasesBindingsTest, RestoredPurchasesArriveAsRestores) {
    Listen();
    ASSERT_TRUE(InAppPurchasesBindings::RegisterProducts(std::vector<std::string>{"no_ads"}, std::nullopt,
                                                         std::nullopt));
    (void)module.AddOwnedPurchase("no_ads");
    InAppPurchasesBindings::RestorePurchases();
    module.WaitIdle();
    EXPECT_THAT(listener.Names(), ElementsAre("registerComplete", "restored", "restoreComplete"));
    EXPECT_TRUE(listener.Calls()[1].transaction->IsRestore);
}

TEST_F(InAppPurchasesBindingsTest, DropsCallbacksWhileNoListenerIsSet) {
    InAppPurchasesBindings::setListener(nullptr);
    module.SetAutoDeliver(true);
    ASSERT_EQ(InAppPurchasesBindings::PerformPurchase("gems_small", "user-1"), PurchaseRequestResult::OK);
    module.WaitIdle();
    ASSERT_EQ(module.Callbacks().size(), 1u);
    EXPECT_TRUE(module.Callbacks()[0].delivered);
    EXPECT_TRUE(listener.Calls().empty());
    EXPECT_TRUE(module.Errors().empty());

    Listen();
    module.Redeliver(module.Purchases()[0].token);
    module.WaitIdle();
    EXPECT_THAT(listener.Names(), ElementsAre("complete"));
}

TEST_F(InAppPurchasesBindingsTest, NestedCallsOnACallbackThreadAreNotAttachedAgain) {
    Listen();
    std::optional<double> nestedPrice;
    listener.onCall = [&](const RecordingListener::Call& call) {
        if (call.name != "complete") return;
        nestedPrice = InAppPurchasesBindings::GetPrice(call.transaction->ProductId);
        InAppPurchasesBindings::FinishTransaction(*call.transaction);
    };
    module.SetAutoDeliver(true);
    ASSERT_EQ(InAppPurchasesBindings::PerformPurchase("gems_small", "user-1"), PurchaseRequestResult::OK);
    module.WaitIdle();

    EXPECT_THAT(listener.Names(), ElementsAre("complete", "finishComplete"));
    EXPECT_EQ(nestedPrice, 0.99);
    const auto callbackThread = listener.Calls()[0].thread;
    const auto nested = java.StaticCalls(Module::EntryClass, "getPrice");
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].thread, callbackThread);
    EXPECT_EQ(java.AttachCount(callbackThread), 0);
    EXPECT_EQ(java.DetachCount(callbackThread), 0);
    EXPECT_EQ(java.AttachCount(std::this_thread::get_id()), 0);
}

TEST_F(InAppPurchasesBindingsTest, OtherThreadsAreAttachedForTheCallAndDetachedOnlyAfterASuccessfulAttach) {
    Listen();
    using Kind = FakeJavaBridge::CallKind;
    struct Case {
        int attachResult;
        std::vector<Kind> calls;
    };
    const Case cases[] = {
        {Platform::Java::JavaAttachOk, {Kind::Attach, Kind::Static, Kind::Detach}},
        {-1, {Kind::Attach, Kind::Static}},  // the call runs even when the attach failed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attachResult);
        java.SetAttachResult(c.attachResult);
        const std::size_t before = java.Calls().size();
        std::string currency;
        std::thread worker([&] { currency = InAppPurchasesBindings::GetCurrencyCode("gems_small"); });
        worker.join();
        EXPECT_EQ(currency, "EUR");
        const auto calls = java.Calls();
        std::vector<Kind> kinds;
        for (std::size_t i = before; i < calls.size(); ++i) kinds.push_back(calls[i].kind);
        EXPECT_EQ(kinds, c.calls);
        EXPECT_FALSE(java.IsAttached(calls.back().thread));
    }
}

TEST_F(InAppPurchasesBindingsTest, CallbackCountsNeverGoBelowZero) {
    const auto id = std::this_thread::get_id();
    InAppPurchasesBindings::PopJavaToNativeCall(id);
    EXPECT_FALSE(InAppPurchasesBindings::IsOnJavaToNativeCall(id));
    InAppPurchasesBindings::PushJavaToNativeCall(id);
    EXPECT_TRUE(InAppPurchasesBindings::IsOnJavaToNativeCall(id));
    InAppPurchasesBindings::PushJavaToNativeCall(id);
    InAppPurchasesBindings::PopJavaToNativeCall(id);
    EXPECT_TRUE(InAppPurchasesBindings::IsOnJavaToNativeCall(id));
    InAppPurchasesBindings::PopJavaToNativeCall(id);
    InAppPurchasesBindings::PopJavaToNativeCall(id);
    EXPECT_FALSE(InAppPurchasesBindings::IsOnJavaToNativeCall(id));
    InAppPurchasesBindings::PushJavaToNativeCall(id);
    EXPECT_TRUE(InAppPurchasesBindings::IsOnJavaToNativeCall(id));
    InAppPurchasesBindings::PopJavaToNativeCall(id);
}

}  // namespace
