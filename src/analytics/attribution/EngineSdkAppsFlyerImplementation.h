#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analytics/attribution/AppsFlyerCallbackReceiver.h"
#include "analytics/attribution/AppsFlyerTypes.h"
#include "core/runtime/TimeOut.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/engine/Object.h"

namespace ZQ_AppsFlyer::Implementations {

// The implementation over the mobile attribution SDK, for live builds.
// Receipt validations run one at a time: a purchase offered while another is
// validating is neither validated nor tracked (only its log line shows it).
// A validation ends with the SDK's answer or, after
// purchaseVerificationTimeoutSeconds of game time, with a failure "TIMEOUT";
// whichever comes second is dropped. The outcome reaches the game's
// OnPurchaseVerificationResult on the main thread.
//
// The SDK outlives the implementation; the receiver and the game callbacks
// live with the manager that owns it. Main thread.
class EngineSdkAppsFlyerImplementation final : public AppsFlyerImplementation,
                                               public AppsFlyerCallbackDelegate,
                                               public Orvex::Core::TimeOutListener {
public:
    static constexpr const char* VerificationTimeoutId = "appsflyer_verification";
    static constexpr const char* TimeoutResult = "TIMEOUT";
    static constexpr const char* GooglePurchaseDataKey = "googlePurchaseData";
    static constexpr const char* GooglePurchaseSignatureKey = "googlePurchaseSignature";

    explicit EngineSdkAppsFlyerImplementation(
        Platform::Attribution::IAttributionSdk& sdk = Platform::Attribution::AttributionSdk::Current());
    ~EngineSdkAppsFlyerImplementation() override;
    EngineSdkAppsFlyerImplementation(const EngineSdkAppsFlyerImplementation&) = delete;
    EngineSdkAppsFlyerImplementation& operator=(const EngineSdkAppsFlyerImplementation&) = delete;

    void Initialize(const AppsFlyerInitializationData& data) override;
    void SetUserId(const std::string& userId) override;
    void TrackInAppPurchaseEvent(const std::string& productId, const std::string& currencyCode,
                                 double amount) override;
    void ValidateAndTrackInAppPurchaseEvent(const std::string& productId, const std::string& currencyCode,
                                            double amount,
                                            const Orvex::Core::GenericParameters& extraParams) override;
    void TrackCustomEvent(const std::string& eventName, const AppsFlyerParameters& parameters) override;
    void TrackAdsRevenueEvent(const std::string& network, AppsFlyerMediationNetwork mediationNetwork,
                              double revenueAmount, const std::string& revenueCurrency,
                              const std::string& adUnitId, const std::string& placementName,
                              AppsFlyerAdType adType) override;

    void OnPurchaseValidationSuccess(const std::string& result) override;
    void OnPurchaseValidationFail(const std::string& error) override;
    void OnConversionDataSuccess(const std::string& conversionData) override;
    void OnConversionDataFail(const std::string& error) override;
    void OnAppOpenAttributionSuccess(const std::string& attributionData) override;
    void OnAppOpenAttributionFail(const std::string& error) override;

    void OnTimeOut(const std::string& timeoutId) override;

    [[nodiscard]] bool IsVerificationInProgress() const noexcept {
        return productIdInVerification.has_value();
    }

private:
    void OnPurchaseVerificationResult(bool success, const std::string& result);
    // Hands the outcome to the main thread (at once when already there).
    void DispatchVerificationResult(bool success, std::string result);

    Platform::Attribution::IAttributionSdk& sdk_;
    Platform::Handle<AppsFlyerCallbackReceiver> callbackReceiver;
    // The receiver as the SDK knows it (an identity only, never dereferenced).
    Platform::Attribution::IAttributionCallbacks* callbackTarget = nullptr;
    std::string androidPublicKey;
    // The product validating; none while idle (an empty id still validates).
    std::optional<std::string> productIdInVerification;
    Orvex::Core::TimeOut purchaseVerificationTimeout{VerificationTimeoutId};
    GameCallbacksDelegate* gameCallbacks = nullptr;
    // Read by outcomes queued for the main thread: an implementation gone by
    // then drops them.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ZQ_AppsFlyer::Implementations
