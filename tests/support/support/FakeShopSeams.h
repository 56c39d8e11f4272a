/*
 * Stands in for shop and purchase services by counting or storing each call in public fields that
 * a test reads back, and by answering from fields the test sets beforehand. No fake refers to
 * another, except that the ads locator hands out whichever validator a test points it at. Nothing
 * here locks, so calls and checks belong on one thread.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "windows/menus/ShopSeams.h"

namespace CorvaTest {

// Scriptable fakes of the services the shop and purchase popups reach.

class FakeShopEntry final : public Corvalis::UI::IShopEntry {
public:
    Platform::Task<void> EnterShopAsync() override {
        ++enters;
        return Platform::Task<void>::CompletedTask();
    }
    int enters = 0;
};

class FakeInterstitialValidator final : public Corvalis::UI::IInterstitialBannerValidator {
public:
    bool CanShowBanner() const override { return canShow; }
    // Starts out refusing, so a test must opt in before a banner may show.
    bool canShow = false;
};

// Answers `validator` (none: no interstitial manager or another validator).
class FakeInterstitialAdsLocator final : public Corvalis::UI::IInterstitialAdsLocator {
public:
    Corvalis::UI::IInterstitialBannerValidator* GameInterstitialValidatorOrNull() override {
        return validator;
    }
    // Borrowed, never deleted here: the validator must outlive its use through the locator.
    Corvalis::UI::IInterstitialBannerValidator* validator = nullptr;
};

class FakePendingPurchaseHandler final : public Corvalis::UI::IPendingPurchaseHandler {
public:
    void SkipDefaultFailureBehaviourForTransaction(const std::string& transactionId) override {
        skipped.push_back(transactionId);
    }
    std::vector<std::string> skipped;
};

class FakeHeartbeatTimeout final : public Corvalis::UI::IHeartbeatTimeout {
public:
    void ExtendHeartbeatTimeout() override {
        ++extends;
        extended = true;
    }
    void ResetHeartbeatTimeout() override {
        ++resets;
        extended = false;
    }
    int extends = 0;
    int resets = 0;
    // Holds only the latest call's effect, while the counters keep the history: two extends and
    // one reset leave 2, 1 and false.
    bool extended = false;
};

class FakePendingTransactionStarter final : public Corvalis::UI::IPendingTransactionStarter {
public:
    void PerformTransaction(const std::string& transactionId, const std::string& placementName) override {
        started.emplace_back(transactionId, placementName);
    }
    std::vector<std::pair<std::string, std::string>> started;
};

// The registration completes when `registration` is completed (at once by
// default); RaisePurchaseComplete stands for a finished store purchase.
class FakeShopPurchaseEvents final : public Corvalis::UI::IShopPurchaseEvents {
public:
    Platform::Task<void> RegisterInAppProductsAsync() override {
        // Counted before the task is made, so a registration still pending or failing is already
        // included.
        ++registrations;
        // An empty std::function throws std::bad_function_call when called, hence the test before
        // it. A set one runs anew on each call.
        return registration ? registration() : Platform::Task<void>::CompletedTask();
    }
    Platform::Subscription OnPurchaseComplete(std::function<void()> handler) override {
        return purchaseComplete.Subscribe(std::move(handler));
    }
    void RaisePurchaseComplete() { purchaseComplete.Raise(); }

    std::function<Platform::Task<void>()> registration;
    int registrations = 0;
    Platform::EventSource<> purchaseComplete;
};

}  // namespace CorvaTest
