/*
 * Drives the attribution SDK for the manager: it starts the SDK, sends events, purchases and ad
 * revenue, and carries the answers back to the game. Answers arrive from the SDK through the
 * callback receiver, which has this object as its delegate. Purchase validation is the one
 * operation with state: productIdInVerification is set when it starts and cleared when an answer
 * or the timeout ends it. Initialize has to run before a validation, since it supplies the key,
 * the callback target and the timeout.
 */
#include "analytics/attribution/EngineSdkAppsFlyerImplementation.h"

#include <any>
#include <utility>

#include "analytics/attribution/AppsFlyerCallbackReceiver.h"
#include "analytics/attribution/AppsFlyerLogger.h"
#include "analytics/attribution/FakeAppsFlyerImplementation.h"
#include "core/runtime/MainThreadDispatcher.h"

namespace ZQ_AppsFlyer::Implementations {

namespace {

// A text of the bag, or empty when it holds none (or another type).
std::string TextParameter(const Orvex::Core::GenericParameters& parameters, const char* key) {
    // The fallback is an empty std::any, on which both pointer casts below return null, so the
    // result is then an empty string.
    const std::any value = parameters.TryGetParamterValue<std::any>(key, std::any());
    if (const auto* text = std::any_cast<std::string>(&value)) return *text;
    // A string literal put into a std::any is held as const char*, which the std::string cast
    // above does not match. A null pointer becomes an empty text, because building a std::string
    // from null is undefined.
    if (const auto* text = std::any_cast<const char*>(&value)) return *text != nullptr ? *text : "";
    return {};
}

}  // namespace

EngineSdkAppsFlyerImplementation::EngineSdkAppsFlyerImplementation(
    Platform::Attribution::IAttributionSdk& sdk)
    : sdk_(sdk) {}

// Undoes what Initialize connected: queued outcomes, the timer, the SDK's target and the
// receiver's delegate all refer to this object or lead to it. The receiver is reached through its
// handle and checked for null, while callbackTarget serves only to tell the SDK whom to forget.
EngineSdkAppsFlyerImplementation::~EngineSdkAppsFlyerImplementation() {
    *alive_ = false;
    purchaseVerificationTimeout.SetTimeOutListener(nullptr);
    purchaseVerificationTimeout.StopTimeOut();
    if (callbackTarget != nullptr) sdk_.ClearCallbackTarget(callbackTarget);
    if (AppsFlyerCallbackReceiver* receiver = callbackReceiver.Get()) receiver->SetCallbackDelegate(nullptr);
}

void EngineSdkAppsFlyerImplementation::Initialize(const AppsFlyerInitializationData& data) {
    gameCallbacks = data.gameCallbacksDelegate;
    callbackReceiver = Platform::Handle<AppsFlyerCallbackReceiver>(data.callbackReceiver);
    callbackTarget = data.callbackReceiver;
    // Set before InitSdk, so that an answer given as soon as the SDK starts already has a delegate
    // to go to.
    if (data.callbackReceiver != nullptr) data.callbackReceiver->SetCallbackDelegate(this);
    androidPublicKey = data.androidPublicKey;
    // Debug mode is the inverse of live, and is set before the SDK is initialised and started.
    sdk_.SetIsDebug(!data.isInLiveEnvironment);
    sdk_.InitSdk(data.devKey, data.iOSAppId, callbackTarget);
    sdk_.StartSdk();
    sdk_.StartAdRevenue();
    purchaseVerificationTimeout.SetComponent(data.callbackReceiver);
    purchaseVerificationTimeout.SetTimeOutListener(this);
    purchaseVerificationTimeout.SetTimeOutSeconds(data.purchaseVerificationTimeoutSeconds);
    productIdInVerification.reset();
    AppsFlyerLogger::Log("EngineSdkAppsFlyerImplementation initialized");
}

void EngineSdkAppsFlyerImplementation::SetUserId(const std::string& userId) {
    sdk_.SetCustomerUserId(userId);
}

void EngineSdkAppsFlyerImplementation::TrackCustomEvent(const std::string& eventName,
                                                        const AppsFlyerParameters& parameters) {
    // Only the event's name is logged; the parameters go to the SDK and not into the log.
    AppsFlyerLogger::Log("TrackCustomEvent - eventName: " + eventName);
    sdk_.SendEvent(eventName, parameters);
}

void EngineSdkAppsFlyerImplementation::TrackInAppPurchaseEvent(const std::string& productId,
                                                               const std::string& currencyCode,
                                                               double amount) {
    AppsFlyerLogger::Log(PurchaseLogLine("TrackInAppPurchaseEvent", productId, currencyCode, amount));
    // The amount travels as text with two decimals, so 4.5 is sent as "4.50". The quantity is
    // fixed at one, so each call reports a single unit.
    sdk_.SendEvent("af_purchase", {{"af_revenue", FormatF2(amount)},
                                   {"af_currency", currencyCode},
                                   {"af_quantity", "1"},
                                   {"af_content_type", productId}});
}

void EngineSdkAppsFlyerImplementation::ValidateAndTrackInAppPurchaseEvent(
    const std::string& productId, const std::string& currencyCode, double amount,
    const Orvex::Core::GenericParameters& extraParams) {
    AppsFlyerLogger::Log(
        PurchaseLogLine("ValidateAndTrackInAppPurchaseEvent", productId, currencyCode, amount) +
        " - IsVerificationInProgress: " + (IsVerificationInProgress() ? "True" : "False"));
    // Checked after the log line, so a refused purchase still shows there with "True". The game
    // gets no callback for it.
    if (IsVerificationInProgress()) return;
    // The product and the timer are set before the SDK is called. An answer that comes back during
    // the call is handled at once on the main thread, and would be dropped if no product were
    // marked yet.
    productIdInVerification = productId;
    purchaseVerificationTimeout.StartTimeOut();
    Platform::Attribution::PurchaseValidation purchase;
    purchase.publicKey = androidPublicKey;
    purchase.signature = TextParameter(extraParams, GooglePurchaseSignatureKey);
    purchase.purchaseData = TextParameter(extraParams, GooglePurchaseDataKey);
    purchase.price = FormatF2(amount);
    purchase.currency = currencyCode;
    // The answer returns through the receiver to OnPurchaseValidationSuccess or
    // OnPurchaseValidationFail.
    sdk_.ValidateAndSendInAppPurchase(purchase, callbackTarget);
}

void EngineSdkAppsFlyerImplementation::TrackAdsRevenueEvent(
    const std::string& network, AppsFlyerMediationNetwork mediationNetwork, double revenueAmount,
    const std::string& revenueCurrency, const std::string& adUnitId, const std::string& placementName,
    AppsFlyerAdType adType) {
    AppsFlyerLogger::Log(AdsRevenueLogLine(network, mediationNetwork, revenueAmount, revenueCurrency,
                                           adUnitId, placementName, adType));
    auto mediation = static_cast<std::int32_t>(mediationNetwork);
    // An enum class can hold a number outside its enumerators after a cast. A value of 12 logs "12
    // not supported" and the revenue is still sent, under network 1. The bounds repeat the enum's
    // first and last values, so a new network needs the upper one raised too.
    if (mediation < 1 || mediation > 11) {
        AppsFlyerLogger::LogError(std::to_string(mediation) + " not supported");
        mediation = static_cast<std::int32_t>(AppsFlyerMediationNetwork::GOOGLE_AD_MOB);
    }
    std::string adTypeText;
    switch (adType) {
        case AppsFlyerAdType::BANNER:
            adTypeText = "banner";
            break;
        case AppsFlyerAdType::INTERSTITIAL:
            adTypeText = "interstitial";
            break;
        case AppsFlyerAdType::REWARDED:
            adTypeText = "rewarded";
            break;
        // Reached by a number cast to the enum, such as 3: it is logged as an error and the
        // revenue goes out with the type "unknown".
        default:
            AppsFlyerLogger::LogError(std::to_string(static_cast<std::int32_t>(adType)) + " not supported");
            adTypeText = "unknown";
            break;
    }
    Platform::Attribution::AdRevenue revenue;
    revenue.monetizationNetwork = network;
    revenue.mediationNetwork = mediation;
    // Passed as a number, without the two-decimal rounding that purchases get, so fractions of a
    // cent survive.
    revenue.revenue = revenueAmount;
    revenue.currency = revenueCurrency;
    revenue.additionalParameters = {
        {"ad_unit", adUnitId}, {"placement", placementName}, {"ad_type", adTypeText}};
    sdk_.LogAdRevenue(revenue);
}

void EngineSdkAppsFlyerImplementation::OnPurchaseValidationSuccess(const std::string& result) {
    DispatchVerificationResult(true, result);
}

void EngineSdkAppsFlyerImplementation::OnPurchaseValidationFail(const std::string& error) {
    DispatchVerificationResult(false, error);
}

void EngineSdkAppsFlyerImplementation::DispatchVerificationResult(bool success, std::string result) {
    // The queued call holds a weak pointer, so it does not keep the flag alive past its owner. The
    // result is moved into the call because the SDK's string may be gone when it runs.
    std::weak_ptr<bool> alive = alive_;
    Orvex::Core::MainThreadDispatcher::Invoke(
        [this, alive, success, result = std::move(result)] {
            // Tested before anything touches this: a failed lock means the object is destroyed,
            // and false means its destructor has begun.
            const std::shared_ptr<bool> living = alive.lock();
            if (living && *living) OnPurchaseVerificationResult(success, result);
        },
        true);
}

// The id is ignored, as this object listens to a single timer. The failure takes the same route as
// an SDK answer, but without the dispatcher.
void EngineSdkAppsFlyerImplementation::OnTimeOut(const std::string&) {
    AppsFlyerLogger::Log("OnPurchaseValidation TimeOut");
    OnPurchaseVerificationResult(false, TimeoutResult);
}

void EngineSdkAppsFlyerImplementation::OnPurchaseVerificationResult(bool success, const std::string& result) {
    // An answer that arrives while nothing is validating, such as one following a timeout, ends
    // here, and the game hears nothing.
    if (!IsVerificationInProgress()) return;
    // A timer left running could end the next validation too early.
    purchaseVerificationTimeout.StopTimeOut();
    // Cleared before the game hears it, so that the game may offer the next
    // purchase from its callback.
    const std::string productId = std::move(*productIdInVerification);
    productIdInVerification.reset();
    if (gameCallbacks != nullptr) gameCallbacks->OnPurchaseVerificationResult(productId, success, result);
}

// Conversion and attribution answers are passed straight on in the SDK's own call; unlike
// validation results, they neither use the dispatcher nor depend on a validation.
void EngineSdkAppsFlyerImplementation::OnConversionDataSuccess(const std::string& conversionData) {
    if (gameCallbacks != nullptr) gameCallbacks->OnConversionDataSuccess(conversionData);
}

void EngineSdkAppsFlyerImplementation::OnConversionDataFail(const std::string& error) {
    if (gameCallbacks != nullptr) gameCallbacks->OnConversionDataFail(error);
}

void EngineSdkAppsFlyerImplementation::OnAppOpenAttributionSuccess(const std::string& attributionData) {
    if (gameCallbacks != nullptr) gameCallbacks->OnAppOpenAttributionSuccess(attributionData);
}

void EngineSdkAppsFlyerImplementation::OnAppOpenAttributionFail(const std::string& error) {
    if (gameCallbacks != nullptr) gameCallbacks->OnAppOpenAttributionFail(error);
}

}  // namespace ZQ_AppsFlyer::Implementations
