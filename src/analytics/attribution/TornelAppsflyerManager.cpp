/*
 * Feeds game happenings to the attribution wrapper and passes the install's conversion data on to
 * the in-house tracker. Construct hooks the start-up state, whose entry sets up logging and
 * initializes the wrapper a frame later, while Start subscribes to server responses, level-ups and
 * ad impressions. The first server response sends the login event if it is still owed and starts a
 * coroutine that adds up play time until a threshold is met. Flags in the save data guard the
 * one-time events, and environment and developer switches guard purchases. OnDestroy gives up what
 * Construct and Start registered.
 */
#include "analytics/attribution/TornelAppsflyerManager.h"

#include <any>
#include <memory>
#include <utility>

#include "analytics/IOstrel.h"
#include "analytics/attribution/AppsFlyerLogger.h"
#include "core/environment/BuildEnvironmentRouter.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/UserService.h"
#include "core/states/ZQStatesManager.h"
#include "monetization/ads/AdsServiceLocator.h"
#include "monetization/ads/ExtraCardAdsManager.h"
#include "monetization/ads/GachaAccelerationAdsManager.h"
#include "monetization/ads/InterstitialAdsManager.h"
#include "monetization/ads/ProgressiveAdsManager.h"
#include "options/DeveloperSettings.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/engine/Object.h"
#include "platform/log/Log.h"
#include "services/SaveData.h"
#include "wallet/IInAppPurchasesService.h"

namespace Corvalis::Analytics {

namespace {

using DevTools::DeveloperSettings;
using Services::SaveData;
using ZQ_AppsFlyer::AppsFlyerLogger;

std::string TrueFalse(bool value) { return value ? "True" : "False"; }

// A conversion-data member as text: none when absent or null.
std::optional<std::string> MemberText(const std::map<std::string, nlohmann::json>& data, const char* key) {
    auto it = data.find(key);
    if (it == data.end() || it->second.is_null()) return std::nullopt;
    // Strings are read with get because dump would keep the JSON quotes. Other kinds are dumped,
    // so the number 42 becomes "42".
    if (it->second.is_string()) return it->second.get<std::string>();
    return it->second.dump();
}

}  // namespace

void TornelAppsflyerManager::Construct(TornelAppsflyerServices services) {
    services_ = std::move(services);
    // The parameter has been moved from by now, so services_ is read from here on.
    statesManager_ = Platform::Handle<Orvex::StatesManager::ZQStatesManager>(services_.statesManager);
    // Heard from now on, not only from the first frame: the state may be
    // entered in the frame the manager is made.
    if (services_.statesManager != nullptr && services_.gameInitialState) {
        // The listener is registered with this as its owner, the same value OnDestroy passes to
        // remove it. The lambda holds a raw pointer, so that removal has to happen before the
        // component is gone.
        services_.statesManager->AddEnterEventListener(
            *services_.gameInitialState, this,
            [this](const Orvex::StatesManager::StateEventArgs&, Orvex::StatesManager::ZQStatesManager&) {
                OnGameInitialStateEntered();
            });
    }
}

bool TornelAppsflyerManager::IsInLiveEnvironment() const {
    const Orvex::Core::BuildEnvironmentRouter* router = Orvex::Core::BuildEnvironmentRouter::Instance();
    // A missing router counts as not production, which leaves the decision to the developer switch
    // alone.
    const bool production =
        router != nullptr && router->BuildEnvironment() == Orvex::Core::BuildEnvironment::Production;
    return production || DeveloperSettings::EnableAppsflyer;
}

bool TornelAppsflyerManager::ShouldTrackInAppPurchases() const {
    // The switch matters only outside the live environment, where it turns on purchase tracking by
    // itself without making the whole build count as live.
    return IsInLiveEnvironment() || DeveloperSettings::AppsflyerTrackIAP;
}

bool TornelAppsflyerManager::ShouldValidateInAppPurchasesWhenTracking() const {
    return IsInLiveEnvironment() || DeveloperSettings::AppsflyerValidateIAP;
}

std::string TornelAppsflyerManager::CurrentRealm() {
    const Orvex::User::UserRecord user = Orvex::User::UserService::GetUserData();
    if (user && user->LoginRealm) {
        const std::string& realm = *user->LoginRealm;
        // The match is exact and case-sensitive: "Guest" ends as "unknown". The login event
        // therefore carries one of four values.
        if (realm == "guest" || realm == "facebook" || realm == "apple") return realm;
    }
    return "unknown";
}

void TornelAppsflyerManager::Start() {
    Orvex::Core::EventDispatcher<>::GlobalInstance().AddSubscriber(
        std::string(Orvex::Ostrel::ServerResponse::EventDispatcherEventName),
        [this](const std::string&, const Orvex::Core::ObjectArray& callbackParams) {
            OnOstrelResponseReceived(callbackParams);
        },
        this);
    // Tells OnDestroy that there is a subscriber to remove, so a component whose Start has not run
    // skips that step.
    listening_ = true;
    levelUp_ =
        Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::PlayerProfile::OnLevelUpEvent>(
            [this](const Orvex::Corvalis::Events::PlayerProfile::OnLevelUpEvent& event) {
                // The final level must be a key of the map: 4 sends "af_level_4", 5 sends nothing.
                // No saved flag is involved here, unlike with the login and tutorial events.
                auto it = levelsToReport.find(event.FinalLevel);
                if (it != levelsToReport.end()) SendEvent(it->second);
            });
    RegisterAdsEvents();
}

void TornelAppsflyerManager::OnDestroy() {
    AppsFlyerManager::OnDestroy();
    // The state machine may be gone already (both die at teardown).
    if (Orvex::StatesManager::ZQStatesManager* states = statesManager_.Get();
        states != nullptr && services_.gameInitialState)
        states->RemoveEnterEventListener(*services_.gameInitialState, this);
    if (listening_) {
        Orvex::Core::EventDispatcher<>::GlobalInstance().RemoveSubscriber(
            std::string(Orvex::Ostrel::ServerResponse::EventDispatcherEventName), this);
        listening_ = false;
    }
    // The ad and level-up callbacks capture this, so their subscriptions are given up together
    // with the component.
    subscriptions_.clear();
    levelUp_ = {};
}

void TornelAppsflyerManager::RegisterAdsEvents() {
    auto* locator = services_.adsServiceLocator;
    if (locator == nullptr) return;
    namespace ads = Orvex::ZQAdsImplementation;
    // The impression does not supply the ad type, so it is fixed by the manager subscribed to and
    // captured by value, one copy per subscription.
    const auto subscribe = [this](ads::IAdsListener& listener, ZQ_AppsFlyer::AppsFlyerAdType adType) {
        subscriptions_.push_back(listener.OnImpressionRegisteredCallback().Subscribe(
            [this, adType](Zq::Ads::Placement*, std::string providerName,
                           Zq::Ads::ImpressionData impression) {
                TrackAdsRevenueEvent(providerName, adType, impression);
            }));
    };
    using ZQ_AppsFlyer::AppsFlyerAdType;
    // The lookup happens once, from Start: a manager the locator does not have by then gets no
    // subscription, and its impressions go unreported.
    if (auto* manager = locator->GetAdManagerOrNull<ads::ExtraCardAdsManager>())
        subscribe(manager->AdListener(), AppsFlyerAdType::REWARDED);
    if (auto* manager = locator->GetAdManagerOrNull<ads::GachaAccelerationAdsManager>())
        subscribe(manager->AdListener(), AppsFlyerAdType::REWARDED);
    if (auto* manager = locator->GetAdManagerOrNull<ads::ProgressiveAdsManager>())
        subscribe(manager->AdListener(), AppsFlyerAdType::REWARDED);
    if (auto* manager = locator->GetAdManagerOrNull<ads::InterstitialAdsManager>())
        subscribe(manager->AdListener(), AppsFlyerAdType::INTERSTITIAL);
}

void TornelAppsflyerManager::OnGameInitialStateEntered() {
    // The switch and both log sinks are set before the coroutine is started, so what the wrapper
    // logs during Initialize already goes to the platform log.
    AppsFlyerLogger::SetLogsEnabled(DeveloperSettings::EnableAppsflyerLogs);
    AppsFlyerLogger::SetLogger([](const std::string& text) { Platform::Log::Info(text); });
    AppsFlyerLogger::SetLoggerError([](const std::string& text) { Platform::Log::Error(text); });
    StartCoroutine(InitializeNextFrame());
}

Platform::Enumerator TornelAppsflyerManager::InitializeNextFrame() {
    // The key and the app id are read after this wait, so values assigned to the two fields before
    // then are the ones used.
    co_yield Platform::WaitForNextFrame{};
    // No user id: none is set with the SDK.
    Initialize(androidPublicKey, iosAppID, "");
}

void TornelAppsflyerManager::OnOstrelResponseReceived(const Orvex::Core::ObjectArray& callbackParams) {
    // The flag means that a server response has been handled, not that the wrapper is set up.
    // Later responses stop here, so the login check and the start of the play-time count happen
    // once per component.
    if (callbackParams.empty() || isInitialized) return;
    // The pointer form of any_cast yields null on another type instead of throwing. The held type
    // must match exactly, const included. The response's content is not read, since its arrival
    // alone is the signal.
    if (std::any_cast<std::shared_ptr<const Orvex::Ostrel::ServerResponse>>(&callbackParams.front()) ==
        nullptr)
        return;
    // Set only after the type check, so a foreign payload does not use up the one chance to handle
    // a response.
    isInitialized = true;
    SaveData::AppsflyerRecord& flags = SaveData::AppsflyerData();
    if (!flags.LoginEventDataEventData().isSent) {
        SendEvent(LoginEvent, {{"realm", CurrentRealm()}});
        flags.LoginEventDataEventData().MarkAsSent();
    }
    // Play time was already reported for this record, so no counting starts and correctTimeToSend
    // stays 0.
    if (flags.SessionDuration4500EventData().isSent) return;
    // With ticks of 60 seconds, a fresh record needs 75 ticks to reach 4500, or 5 ticks to reach
    // 300 with the faster switch.
    correctTimeToSend =
        DeveloperSettings::AppsFlyerFasterSessionTrack ? TimeToSendFasterSession : TimeToSendSession;
    if (!pooling_) {
        pooling_ = true;
        StartCoroutine(SessionPoolingRoutine());
    }
}

Platform::Enumerator TornelAppsflyerManager::SessionPoolingRoutine() {
    while (pooling_) {
        // Waiting comes before counting, so an interval is added only once it has passed. A run
        // that ends partway through an interval loses that remainder.
        co_yield Platform::WaitForSeconds{static_cast<float>(VerifyUserSessionRepeatRateInSeconds)};
        UserSessionPooling();
    }
}

void TornelAppsflyerManager::UserSessionPooling() {
    SaveData::SessionRecord& session = SaveData::SessionData();
    // The total lives in the save record, so counting goes on from earlier runs: with 4440 stored,
    // one tick gives 4500, which is no longer below the normal threshold, and the event goes out.
    session.AddSecondsToSession(VerifyUserSessionRepeatRateInSeconds);
    AppsFlyerLogger::Log("SendSessionDurationIfNeeded - TotalSessionInSeconds: " +
                         std::to_string(session.TotalSessionInSeconds()) +
                         " CorrectTimeToSend: " + std::to_string(correctTimeToSend));
    if (session.TotalSessionInSeconds() < correctTimeToSend) return;
    // Ends the coroutine, whose loop tests this flag as soon as the tick returns.
    pooling_ = false;
    SendEvent(SessionDurationEvent);
    // The saved flag keeps OnOstrelResponseReceived from starting the count again in a later run.
    // It is set under the shorter threshold too, where the event keeps the same name.
    SaveData::AppsflyerData().SessionDuration4500EventData().MarkAsSent();
}

void TornelAppsflyerManager::OnTutorialCompleted() {
    // Bound by reference, so MarkAsSent below changes the saved record itself and not a copy.
    SaveData::AppsflyerEventData& flag = SaveData::AppsflyerData().TutorialCompletedEventData();
    if (flag.isSent) return;
    AppsFlyerLogger::Log("TrackTutorialCompleted");
    SendEvent(TutorialCompletedEvent);
    flag.MarkAsSent();
}

void TornelAppsflyerManager::TrackPurchase(const std::string& productId, double price,
                                           const std::string& currencyCode,
                                           const Orvex::Core::GenericParameters& extraParams) {
    // Both answers are worked out before logging, so the line shows the decision even for a
    // purchase that is then dropped.
    const bool shouldTrack = ShouldTrackInAppPurchases();
    const bool shouldValidate = ShouldValidateInAppPurchasesWhenTracking();
    AppsFlyerLogger::Log("TrackPurchase - shouldTrack: " + TrueFalse(shouldTrack) +
                         ", shouldValidate: " + TrueFalse(shouldValidate) + ", productid: " + productId +
                         ", price: " + ZQ_AppsFlyer::FormatNumber(price) + ", currencyCode: " + currencyCode);
    // Tracking is the outer gate: an untracked purchase is not validated either, whatever the
    // validation switch says.
    if (!shouldTrack) return;
    if (shouldValidate) {
        ValidateAndSendInAppPurchase(productId, price, currencyCode, extraParams);
    } else {
        TrackInAppPurchaseEvent(productId, price, currencyCode);
    }
}

void TornelAppsflyerManager::OnPurchaseVerificationResult(const std::string& productId, bool success,
                                                          const std::string& result) {
    AppsFlyerLogger::Log("OnPurchaseVerificationResult - productId: " + productId +
                         ", success: " + TrueFalse(success) +
                         ", result:" + ZQ_AppsFlyer::AppsFlyerCallbackReceiver::SizeOnly(result));
    if (!success) {
        // An empty result is replaced so that the event's "error" parameter always has text.
        const std::string error = result.empty() ? std::string("unknown") : result;
        AppsFlyerLogger::Log("TrackNotValidatedPurchase - productId: " + productId + ", error: " + error);
        SendEvent(PurchaseNotVerifiedEvent, {{"product_id", productId}, {"error", error}});
        return;
    }
    Orvex::InAppPurchasing::IInAppPurchasesService* purchases =
        services_.purchases != nullptr ? services_.purchases
                                       : Orvex::InAppPurchasing::InAppPurchasesService::Implementation();
    // The verification result brings no price, so price and currency are looked up by product id.
    // Without a purchase service they become 0.0 and an empty string, and the verified event is
    // still sent.
    const double price = purchases != nullptr ? purchases->PriceForProduct(productId) : 0.0;
    const std::string currencyCode = purchases != nullptr ? purchases->CurrencyCodeForProduct(productId) : "";
    AppsFlyerLogger::Log("OnPurchaseVerificationResult - price: " + ZQ_AppsFlyer::FormatNumber(price) +
                         ", currencyCode: " + currencyCode);
    // Event parameters are text, so the price is formatted once and the same string goes to the
    // log line and the event.
    const std::string priceText = ZQ_AppsFlyer::FormatF2(price);
    AppsFlyerLogger::Log("TrackValidatedPurchase - productId: " + productId +
                         ", currencyCode: " + currencyCode + ", price: " + priceText);
    SendEvent(PurchaseVerifiedEvent,
              {{"product_id", productId}, {"currency_code", currencyCode}, {"price", priceText}});
}

void TornelAppsflyerManager::TrackAdsRevenueEvent(const std::string& providerName,
                                                  ZQ_AppsFlyer::AppsFlyerAdType adType,
                                                  const Zq::Ads::ImpressionData& impressionData) {
    // The qualified name picks the base class's function, which this overload hides. The mediation
    // network is fixed, and an impression without a revenue amount is still reported, with 0.0.
    AppsFlyerManager::TrackAdsRevenueEvent(providerName, ZQ_AppsFlyer::AppsFlyerMediationNetwork::IRON_SOURCE,
                                           impressionData.RevenueAmount.value_or(0.0),
                                           impressionData.RevenueCurrency, impressionData.AdUnit,
                                           impressionData.Placement, adType);
}

void TornelAppsflyerManager::OnConversionDataSuccess(const std::string& conversionData) {
    AppsFlyerLogger::Log("OnConversionDataSuccess: " +
                         ZQ_AppsFlyer::AppsFlyerCallbackReceiver::SizeOnly(conversionData));
    // Stored before the coroutine is started, because the coroutine takes its data from this
    // field.
    conversionDataDictionary = Platform::Attribution::CallbackDataToDictionary(conversionData);
    StartCoroutine(ReportConversionData());
}

Platform::Enumerator TornelAppsflyerManager::ReportConversionData() {
    // A local copy: newer conversion data can replace the field while this routine is still
    // waiting, and the report keeps the values it began with.
    const std::map<std::string, nlohmann::json> data = conversionDataDictionary;
    // The names differ on the two sides: "adset" supplies the tracker's ad group and "adgroup_id"
    // its ad id.
    const std::optional<std::string> adGroup = MemberText(data, "adset");
    const std::optional<std::string> adId = MemberText(data, "adgroup_id");
    const std::optional<std::string> campaign = MemberText(data, "campaign");
    const std::optional<std::string> network = MemberText(data, "media_source");
    while (!AnalyticsStarted()) co_yield Platform::WaitForNextFrame{};
    if (services_.uaTracker == nullptr) co_return;
    // Only the ad id and the network have defaults. Data without "media_source" is reported with
    // network "organic", while a missing ad group or campaign is passed on as null.
    services_.uaTracker->ReportUaTrackerEvent(adGroup, adId.value_or(DefaultAdId), campaign,
                                              network.value_or(DefaultNetwork));
}

void TornelAppsflyerManager::OnConversionDataFail(const std::string& error) {
    AppsFlyerLogger::Log("OnConversionDataError: " + error);
}

bool TornelAppsflyerManager::AnalyticsStarted() const {
    if (services_.analyticsStarted) return services_.analyticsStarted();
    const Orvex::Ostrel::IOstrel* client = Orvex::Ostrel::IOstrel::Instance();
    // A missing client counts as not started, so ReportConversionData keeps waiting frame by frame
    // instead of giving up.
    return client != nullptr && client->Started();
}

void TornelAppsflyerManager::SendEvent(const std::string& eventName,
                                       const ZQ_AppsFlyer::AppsFlyerParameters& parameters) {
    TrackCustomEvent(eventName, parameters);
}

}  // namespace Corvalis::Analytics
