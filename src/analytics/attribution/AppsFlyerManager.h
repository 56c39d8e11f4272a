#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "analytics/attribution/AppsFlyerCallbackReceiver.h"
#include "analytics/attribution/AppsFlyerTypes.h"
#include "analytics/attribution/EngineSdkAppsFlyerImplementation.h"
#include "analytics/attribution/FakeAppsFlyerImplementation.h"
#include "core/runtime/SingletonComponent.h"
#include "platform/engine/GameObject.h"

namespace ZQ_AppsFlyer {

// The game's attribution component derives from this, with itself as T, and
// answers four questions about itself through the virtual properties. Until
// Initialize every operation does nothing; Initialize runs once (later calls
// do nothing) and picks the implementation: the SDK-backed one when the game
// is live, the logging fake otherwise. The callback receiver lives on the
// same node (added by Initialize when the node has none).
//
// Note the argument order: the manager takes product, amount, currency; the
// implementation product, currency, amount. Main thread.
template <class T>
class AppsFlyerManager : public Orvex::Core::SingletonComponent<T> {
public:
    // The attribution service's developer key (a secret: never logged), an
    // editor setting of the build.
    std::string devKey;

    void Initialize(const std::string& androidPublicKey, const std::string& iOSAppId,
                    const std::string& userId) {
        if (initialized) return;
        implementation = CreateImplementation();
        if (!userId.empty()) implementation->SetUserId(userId);
        AppsFlyerInitializationData data;
        data.iOSAppId = iOSAppId;
        data.devKey = devKey;
        data.androidPublicKey = androidPublicKey;
        data.callbackReceiver = Receiver();
        data.isInLiveEnvironment = IsInLiveEnvironment();
        data.purchaseVerificationTimeoutSeconds = PurchaseVerificationTimeoutSeconds();
        data.iOSATTAuthorizationWaitingTimeoutSeconds = IOSATTAuthorizationWaitingTimeoutSeconds();
        data.gameCallbacksDelegate = GameCallbacksDelegate();
        implementation->Initialize(data);
        initialized = true;
    }

    void SetUserId(const std::string& userId) {
        if (implementation) implementation->SetUserId(userId);
    }
    void TrackInAppPurchaseEvent(const std::string& productId, double amount,
                                 const std::string& currencyCode) {
        if (implementation) implementation->TrackInAppPurchaseEvent(productId, currencyCode, amount);
    }
    void ValidateAndSendInAppPurchase(const std::string& productId, double amount,
                                      const std::string& currencyCode,
                                      const Orvex::Core::GenericParameters& extraParams) {
        if (implementation)
            implementation->ValidateAndTrackInAppPurchaseEvent(productId, currencyCode, amount, extraParams);
    }
    void TrackCustomEvent(const std::string& eventName, const AppsFlyerParameters& parameters) {
        if (implementation) implementation->TrackCustomEvent(eventName, parameters);
    }
    void TrackAdsRevenueEvent(const std::string& network, AppsFlyerMediationNetwork mediationNetwork,
                              double revenueAmount, const std::string& revenueCurrency,
                              const std::string& adUnitId, const std::string& placementName,
                              AppsFlyerAdType adType) {
        if (implementation)
            implementation->TrackAdsRevenueEvent(network, mediationNetwork, revenueAmount, revenueCurrency,
                                                 adUnitId, placementName, adType);
    }

    [[nodiscard]] bool IsInitialized() const noexcept { return initialized; }

    // What the game tells about itself.
    [[nodiscard]] virtual bool IsInLiveEnvironment() const = 0;
    [[nodiscard]] virtual float PurchaseVerificationTimeoutSeconds() const = 0;
    [[nodiscard]] virtual std::int32_t IOSATTAuthorizationWaitingTimeoutSeconds() const = 0;
    [[nodiscard]] virtual ZQ_AppsFlyer::GameCallbacksDelegate* GameCallbacksDelegate() = 0;

protected:
    [[nodiscard]] virtual std::unique_ptr<AppsFlyerImplementation> CreateImplementation() {
        if (IsInLiveEnvironment())
            return std::make_unique<Implementations::EngineSdkAppsFlyerImplementation>();
        return std::make_unique<Implementations::FakeAppsFlyerImplementation>();
    }

    // The implementation goes before the node's components do; a derived
    // class's OnDestroy calls this first.
    void OnDestroy() override { implementation.reset(); }

private:
    AppsFlyerCallbackReceiver* Receiver() {
        Platform::GameObject* node = this->GetGameObject();
        if (auto* receiver = node->template GetComponent<AppsFlyerCallbackReceiver>()) return receiver;
        return node->template AddComponent<AppsFlyerCallbackReceiver>();
    }

    std::unique_ptr<AppsFlyerImplementation> implementation;
    bool initialized = false;
};

}  // namespace ZQ_AppsFlyer
