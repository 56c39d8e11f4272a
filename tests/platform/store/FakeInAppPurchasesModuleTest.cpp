#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/java/FakeJavaBridge.h"
#include "platform/store/FakeInAppPurchasesModule.h"
#include "platform/store/InAppPurchasesModule.h"

namespace {

namespace Module = Platform::Store::InAppPurchasesModule;
using Platform::Java::As;
using Platform::Java::JavaArgs;
using Platform::Java::JavaObjectPtr;
using Platform::Java::JavaValue;
using Platform::Store::FakeInAppPurchasesModule;
using ::testing::ElementsAre;

// The client's delegate: records each call and may run a hook inside it.
class RecordingDelegate final : public Platform::Java::JavaProxy {
public:
    RecordingDelegate() : JavaProxy(Module::DelegateInterface) {}

    JavaValue Invoke(const std::string& methodName, const JavaArgs& args) override {
        std::function<void(const std::string&, const JavaArgs&)> hook;
        {
            std::lock_guard lock(mutex);
            calls.push_back({methodName, args});
            hook = onCall;
        }
        if (hook) hook(methodName, args);
        return {};
    }

    struct Call {
        std::string method;
        JavaArgs args;
    };
    std::mutex mutex;
    std::vector<Call> calls;
    std::function<void(const std::string&, const JavaArgs&)> onCall;
};

class FakeInAppPurchasesModuleTest : public ::testing::Test {
protected:
    FakeInAppPurchasesModuleTest() {
        module.AddProduct({"gems_small", 0.99, "EUR", "0,99 €"});
        module.AddProduct({"no_ads", 2.99, "EUR", "2,99 €"});
    }

    void RegisterDelegate() {
        JavaObjectPtr provider = java.NewObject(Module::GoogleProviderClass, {JavaObjectPtr{}, delegate});
        ASSERT_TRUE(As<bool>(java.CallStatic(Module::EntryClass, Module::RegisterProvider, {provider})));
    }
    JavaValue Call(const char* method, JavaArgs args = {}) {
        return java.CallStatic(Module::EntryClass, method, args);
    }
    std::int32_t Purchase(const std::string& productId) {
        JavaObjectPtr answer =
            As<JavaObjectPtr>(Call(Module::PerformPurchase, {productId, std::string("user-1")}));
        return As<std::int32_t>(answer->Call(Module::Ordinal, {}));
    }
    std::vector<std::string> Methods() {
        std::lock_guard lock(delegate->mutex);
        std::vector<std::string> names;
        for (const auto& call : delegate->calls) names.push_back(call.method);
        return names;
    }
    RecordingDelegate::Call LastCall() {
        std::lock_guard lock(delegate->mutex);
        return delegate->calls.back();
    }

    Platform::Java::FakeJavaBridge java;
    FakeInAppPurchasesModule module{java};
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(FakeInAppPurchasesModuleTest, CallsBackInOrderOnItsOwnAttachedThreadsInTurn) {
    RegisterDelegate();
    ASSERT_TRUE(As<bool>(Call(Module::RegisterProducts, {Platform::Java::StringArray{"no_ads"},
                                                         Platform::Java::StringArray{"gems_small", "unknown"},
                                                         Platform::Java::StringArray{}})));
    ASSERT_EQ(Purchase("gems_small"), 0);
    const std::string token = module.Deliver("gems_small");
    Call(Module::FinishTransaction, {token});
    module.WaitIdle();

    EXPECT_THAT(Methods(), ElementsAre(Module::RegisterProductsComplete, Module::PurchaseComplete,
                                       Module::FinishPurchaseComplete));
    const auto callbacks = module.Callbacks();
    const auto threads = module.ThreadIds();
    ASSERT_EQ(threads.size(), 2u);
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        EXPECT_EQ(callbacks[i].thread, threads[i % 2]) << callbacks[i].method;
        EXPECT_TRUE(java.IsAttached(callbacks[i].thread));
    }
    // The store accepts only the ids it sells, as a flat list.
    EXPECT_EQ(As<std::string>(callbacks[0].args.at(0)), "no_ads|gems_small");
    EXPECT_TRUE(module.Errors().empty());
}

TEST_F(FakeInAppPurchasesModuleTest, AnswersEveryFinishRequestExactlyOnce) {
    RegisterDelegate();
    Call(Module::RegisterProducts,
         {Platform::Java::StringArray{"no_ads"}, Platform::Java::StringArray{"gems_small"},
          Platform::Java::StringArray{}});
    ASSERT_EQ(Purchase("gems_small"), 0);
    ASSERT_EQ(Purchase("gems_small"), 0);
    ASSERT_EQ(Purchase("no_ads"), 0);
    const std::string consumed = module.Deliver("gems_small");
    const std::string requested = module.Purchases()[1].token;
    const std::string durable = module.Deliver("no_ads");
    module.WaitIdle();

    struct Case {
        const char* name;
        std::string token;
        std::optional<std::string> failFinishWith;
        const char* answer;
        std::string productId;
        std::string error;
    };
    const Case cases[] = {
        {"scripted failure keeps it owned", consumed, "Billing unavailable", Module::FinishPurchaseFailed,
         "gems_small", "Billing unavailable"},
        {"owned consumable", consumed, std::nullopt, Module::FinishPurchaseComplete, "gems_small", ""},
        {"consumed twice", consumed, std::nullopt, Module::FinishPurchaseFailed, "gems_small",
         "Purchase already consumed"},
        {"never delivered", requested, std::nullopt, Module::FinishPurchaseFailed, "",
         "Unknown purchase token"},
        {"unknown token", "forged", std::nullopt, Module::FinishPurchaseFailed, "", "Unknown purchase token"},
        {"durable", durable, std::nullopt, Module::FinishPurchaseComplete, "no_ads", ""},
        {"durable acknowledged again", durable, std::nullopt, Module::FinishPurchaseComplete, "no_ads", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = Methods().size();
        if (c.failFinishWith) module.FailNextFinish(*c.failFinishWith);
        Call(Module::FinishTransaction, {c.token});
        module.WaitIdle();
        ASSERT_EQ(Methods().size(), before + 1);
        const auto answer = LastCall();
        EXPECT_EQ(answer.method, c.answer);
        EXPECT_EQ(As<std::string>(answer.args.at(0)), c.productId);
        if (answer.method == Module::FinishPurchaseFailed)
            EXPECT_EQ(As<std::string>(answer.args.at(1)), c.error);
    }
    EXPECT_EQ(module.FinishRequests().size(), std::size(cases));
}

TEST_F(FakeInAppPurchasesModuleTest, DeliversBeforeTheFinishAskedInsideTheDeliveryCallback) {
    RegisterDelegate();
    delegate->onCall = [this](const std::string& method, const JavaArgs& args) {
        if (method != Module::PurchaseComplete) return;
        const auto record = As<JavaObjectPtr>(args.at(0));
        Call(Module::FinishTransaction, {record->Get<std::string>(Module::TokenField)});
    };
    module.SetAutoDeliver(true);
    ASSERT_EQ(Purchase("gems_small"), 0);
    module.WaitIdle();
    EXPECT_THAT(Methods(), ElementsAre(Module::PurchaseComplete, Module::FinishPurchaseComplete));
    EXPECT_EQ(module.Purchases().at(0).state, FakeInAppPurchasesModule::PurchaseState::Finished);
}

TEST_F(FakeInAppPurchasesModuleTest, ReportsFailuresCancellationsAndRefusedRequests) {
    RegisterDelegate();
    ASSERT_EQ(Purchase("gems_small"), 0);
    ASSERT_EQ(Purchase("gems_small"), 0);
    module.Fail("gems_small", 6, "Item unavailable");
    module.Cancel("gems_small");
    module.SetPurchaseAnswer(3);
    EXPECT_EQ(Purchase("gems_small"), 3);
    module.WaitIdle();

    EXPECT_THAT(Methods(), ElementsAre(Module::PurchaseFailed, Module::PurchaseCancelled));
    std::lock_guard lock(delegate->mutex);
    const JavaArgs& failed = delegate->calls[0].args;
    EXPECT_EQ(As<std::string>(failed.at(0)), "gems_small");
    EXPECT_EQ(As<std::int32_t>(failed.at(1)), 6);
    EXPECT_EQ(As<std::string>(failed.at(2)), "Item unavailable");
    EXPECT_TRUE(module.Purchases().empty());
    EXPECT_THROW(module.Deliver("gems_small"), std::logic_error);
}

TEST_F(FakeInAppPurchasesModuleTest, RestoreAndForceUpdateReportWhatTheStoreStillHolds) {
    RegisterDelegate();
    Call(Module::RegisterProducts,
         {Platform::Java::StringArray{"no_ads"}, Platform::Java::StringArray{"gems_small"},
          Platform::Java::StringArray{}});
    ASSERT_EQ(Purchase("no_ads"), 0);
    ASSERT_EQ(Purchase("gems_small"), 0);
    Call(Module::FinishTransaction, {module.Deliver("no_ads")});
    Call(Module::FinishTransaction, {module.Deliver("gems_small")});
    const std::string owned = module.AddOwnedPurchase("gems_small");
    module.WaitIdle();
    const std::size_t before = Methods().size();

    Call(Module::ForceUpdate);
    Call(Module::RestorePurchases);
    module.FailNextRestore("Not signed in");
    Call(Module::RestorePurchases);
    module.WaitIdle();

    const auto calls = [&] {
        std::lock_guard lock(delegate->mutex);
        return std::vector<RecordingDelegate::Call>(delegate->calls.begin() + static_cast<long>(before),
                                                    delegate->calls.end());
    }();
    std::vector<std::string> reported;
    for (const auto& call : calls) {
        std::string entry = call.method;
        if (!call.args.empty() && std::holds_alternative<JavaObjectPtr>(call.args[0])) {
            const auto record = As<JavaObjectPtr>(call.args[0]);
            entry += " " + record->Get<std::string>(Module::ProductIdField) +
                     (record->Get<bool>(Module::IsRestoreField) ? " restore" : "");
        }
        reported.push_back(entry);
    }
    EXPECT_THAT(reported, ElementsAre("purchaseComplete gems_small", "purchaseRestored no_ads restore",
                                      "purchaseRestored gems_small restore", "restorePurchasesComplete",
                                      "restorePurchasesFailed"));
    EXPECT_EQ(module.ForceUpdates(), 1);
    EXPECT_EQ(module.FindPurchase(owned)->state, FakeInAppPurchasesModule::PurchaseState::Owned);
}

TEST_F(FakeInAppPurchasesModuleTest, DropsCallbacksUntilADelegateIsRegistered) {
    module.SetAutoDeliver(true);
    ASSERT_EQ(Purchase("gems_small"), 0);
    module.WaitIdle();
    ASSERT_EQ(module.Callbacks().size(), 1u);
    EXPECT_FALSE(module.Callbacks()[0].delivered);
    EXPECT_TRUE(Methods().empty());

    RegisterDelegate();
    module.Redeliver(module.Purchases()[0].token);
    module.WaitIdle();
    EXPECT_THAT(Methods(), ElementsAre(Module::PurchaseComplete));
}

TEST_F(FakeInAppPurchasesModuleTest, AnswersPricesOfKnownProducts) {
    EXPECT_DOUBLE_EQ(As<double>(Call(Module::GetPrice, {std::string("no_ads")})), 2.99);
    EXPECT_EQ(As<std::string>(Call(Module::GetCurrencyCode, {std::string("no_ads")})), "EUR");
    EXPECT_EQ(As<std::string>(Call(Module::GetPriceString, {std::string("gems_small")})), "0,99 €");
    EXPECT_DOUBLE_EQ(As<double>(Call(Module::GetPrice, {std::string("unknown")})), 0.0);
    EXPECT_THROW(Call("purchase"), Platform::Java::JavaException);
}

}  // namespace
