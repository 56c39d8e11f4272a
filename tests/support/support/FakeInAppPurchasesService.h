#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "wallet/IInAppPurchasesService.h"

namespace CorvaTest {

// Plays the phone store behind the purchase service, on the calling (main)
// thread. A purchase answered OK is kept with its payload until the test
// delivers, fails or cancels it; every outcome hands the payload back. A
// delivered purchase goes to validation first while a handler of
// OnExternalProcessingRequest is subscribed, and is finished only when the
// request is answered Validated (Invalidated fails it with 99 "Purchase
// invalidated", Cancelled cancels it; an unanswered request leaves it
// unfinished); with no handler it is finished at once.
class FakeInAppPurchasesService final : public Orvex::InAppPurchasing::IInAppPurchasesService {
public:
    using ProductIds = Orvex::InAppPurchasing::ProductIds;
    using PurchaseRequestResult = Orvex::InAppPurchasing::PurchaseRequestResult;

    struct RegisterCall {
        ProductIds consumable, nonConsumable, subscription;
    };
    struct PurchaseCall {
        std::string productId;
        std::optional<std::string> applicationUsername;
        std::string userData;
    };

    [[nodiscard]] Platform::Subscription OnPurchaseComplete(
        Orvex::InAppPurchasing::OnPurchaseCompleteEventHandler handler) override {
        return complete.Subscribe(std::move(handler));
    }
    [[nodiscard]] Platform::Subscription OnPurchaseFailed(
        Orvex::InAppPurchasing::OnPurchaseFailedEventHandler handler) override {
        return failed.Subscribe(std::move(handler));
    }
    [[nodiscard]] Platform::Subscription OnPurchaseCancelled(
        Orvex::InAppPurchasing::OnPurchaseCancelledEventHandler handler) override {
        return cancelled.Subscribe(std::move(handler));
    }
    [[nodiscard]] Platform::Subscription OnPurchaseRestored(
        Orvex::InAppPurchasing::OnPurchaseRestoredEventHandler handler) override {
        return restored.Subscribe(std::move(handler));
    }
    [[nodiscard]] Platform::Subscription OnExternalProcessingRequest(
        Orvex::InAppPurchasing::OnExternalProcessingRequestEventHandler handler) override {
        return processing.Subscribe(std::move(handler));
    }

    // Registers every listed id and succeeds, unless `registerFails` (then
    // registers nothing) or `holdRegistration` (the task waits for
    // FinishRegistration).
    [[nodiscard]] Platform::Task<Orvex::InAppPurchasing::RegisterOperationResult> RegisterProducts(
        ProductIds consumable, ProductIds nonConsumable, ProductIds subscription) override;
    [[nodiscard]] bool IsProductRegistered(const std::string& productId) override {
        return registered.contains(productId);
    }
    // Answers `purchaseAnswer`; an OK purchase is kept for the outcomes.
    [[nodiscard]] PurchaseRequestResult PurchaseProduct(const std::string& productId,
                                                        const std::optional<std::string>& applicationUsername,
                                                        const std::string& userData) override;
    [[nodiscard]] std::string PriceStringForProduct(const std::string& productId) override {
        return priceStrings[productId];
    }
    [[nodiscard]] double PriceForProduct(const std::string& productId) override { return prices[productId]; }
    [[nodiscard]] std::string CurrencyCodeForProduct(const std::string& productId) override {
        return currencyCodes[productId];
    }
    // Counted in forceUpdates.
    void ForceUpdate() override { ++forceUpdates; }

    // Completes the held registration.
    void FinishRegistration(bool success);

    // The store delivers the oldest kept purchase of the product (a restore
    // when asked); returns the validation request when one was raised.
    Orvex::InAppPurchasing::ExternalProcessingRequestPtr Deliver(const std::string& productId,
                                                                 bool isRestore = false);
    // The oldest kept purchase of the product fails or is cancelled.
    void Fail(const std::string& productId, std::int32_t errorCode, const std::string& errorMessage);
    void Cancel(const std::string& productId);
    // An outcome of a purchase the store kept from an earlier run.
    void RaiseFailed(const std::optional<std::string>& productId, bool isRestore,
                     const std::optional<std::string>& userData, std::int32_t errorCode,
                     const std::string& errorMessage) {
        failed.Raise(productId, isRestore, userData, errorCode, errorMessage);
    }
    void RaiseComplete(const Orvex::InAppPurchasing::Transaction& transaction, bool viaRestored = false);

    [[nodiscard]] std::size_t ProcessingHandlerCount() const { return processing.HandlerCount(); }
    // Purchases started and not ended, oldest first.
    [[nodiscard]] std::size_t OpenPurchases() const { return open_.size(); }

    std::set<std::string> registered;
    bool registerFails = false;
    bool holdRegistration = false;
    PurchaseRequestResult purchaseAnswer = PurchaseRequestResult::OK;
    std::map<std::string, std::string> priceStrings;
    std::map<std::string, double> prices;
    std::map<std::string, std::string> currencyCodes;

    std::vector<RegisterCall> registerCalls;
    std::vector<PurchaseCall> purchaseCalls;
    int forceUpdates = 0;

private:
    std::optional<PurchaseCall> TakeOpen(const std::string& productId);
    void Finish(const Orvex::InAppPurchasing::Transaction& transaction);

    Platform::EventSource<const Orvex::InAppPurchasing::Transaction&> complete;
    Platform::EventSource<const Orvex::InAppPurchasing::Transaction&> restored;
    Platform::EventSource<const std::optional<std::string>&, bool, const std::optional<std::string>&,
                          std::int32_t, const std::string&>
        failed;
    Platform::EventSource<const std::optional<std::string>&, bool, const std::optional<std::string>&>
        cancelled;
    Platform::EventSource<const Orvex::InAppPurchasing::ExternalProcessingRequestPtr&> processing;

    std::vector<PurchaseCall> open_;
    std::optional<Platform::TaskCompletionSource<Orvex::InAppPurchasing::RegisterOperationResult>>
        heldRegistration_;
    RegisterCall heldCall_;
    int nextTransaction_ = 0;
};

}  // namespace CorvaTest
