/*
 * Holds the wrapper's process-wide settings and drives the start of the ad mediation SDK.
 * SetupIronSource records the data-protection policy and calls IronSourceWrapper::Init, which
 * hands policy and segment to the SDK, starts it and hooks up application pause events. When the
 * SDK reports completion, the wrapper marks itself initialized and tells the current configurator
 * listener. A teardown hook returns settings and wrapper to their starting state.
 */
#include "monetization/ads/Configurator.h"

#include "core/runtime/ApplicationEvents.h"
#include "monetization/ads/EventReport.h"
#include "monetization/ads/ZQAdsDebug.h"
#include "platform/ads/AdMediationSdk.h"
#include "platform/engine/Engine.h"

namespace Zq::Ads {

namespace {

using Platform::Ads::AdMediation;

// Stands in when no listener is set, so Listener() can return a reference and callers need no null
// check.
class StubConfiguratorListener final : public IConfiguratorListener {
public:
    void OnIronSourceInitialized() override {}
};

#ifdef NDEBUG
constexpr bool DebugBuild = false;
#else
constexpr bool DebugBuild = true;
#endif

// Kept in one struct so that teardown can reset it all with a single assignment. The listener is
// not owned; whoever sets it must withdraw it before destroying it.
struct ConfiguratorState {
    bool loggingEnabled = DebugBuild;
    std::string userId;
    std::shared_ptr<IDataProtection> storedDataProtection;
    IConfiguratorListener* listener = nullptr;
};

ConfiguratorState& State() {
    // Created on first use, so it is ready even if another file's static initialiser calls the
    // Configurator.
    static ConfiguratorState state;
    return state;
}

StubConfiguratorListener& StubListenerInstance() {
    static StubConfiguratorListener stub;
    return stub;
}

// Registers the hook once, during static initialisation. The setters merely refer to this
// constant; they do not register anything again.
const bool configuratorResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] {
        State() = ConfiguratorState{};
        IronSourceWrapper::Instance().Reset();
    });
    return true;
}();

}  // namespace

bool GDPRDataProtection::IsSamePolicy(const IDataProtection* other) const {
    // The cast yields null for a null pointer or another policy type, so both count as different.
    // Two separate objects with equal Consent count as the same.
    const auto* gdpr = dynamic_cast<const GDPRDataProtection*>(other);
    return gdpr != nullptr && gdpr->Consent == Consent;
}

void PolicyHandler::SetDataProtectionPolicy(const IDataProtection& policy) {
    // Policies of other types are ignored and leave the SDK's consent untouched.
    if (const auto* gdpr = dynamic_cast<const GDPRDataProtection*>(&policy)) {
        AdMediation::Current().SetConsent(gdpr->Consent);
    }
}

// ---- Configurator -----------------------------------------------------------

void Configurator::SetListener(IConfiguratorListener* listener) noexcept {
    (void)configuratorResetRegistered;
    State().listener = listener;
}

IConfiguratorListener& Configurator::Listener() noexcept {
    IConfiguratorListener* listener = State().listener;
    return listener != nullptr ? *listener : StubListenerInstance();
}

bool Configurator::IsLoggingEnabled() noexcept { return State().loggingEnabled; }

void Configurator::SetLoggingEnabled(bool enabled) noexcept {
    (void)configuratorResetRegistered;
    State().loggingEnabled = enabled;
}

// This flag lives in EventReport, outside ConfiguratorState, so the assignment in the teardown
// hook does not reset it.
void Configurator::SetEventReportingEnabled(bool enabled) noexcept { EventReport::EventLogging = enabled; }

const std::string& Configurator::GetUserId() noexcept { return State().userId; }

void Configurator::SetUserId(const std::string& userId) {
    (void)configuratorResetRegistered;
    ConfiguratorState& state = State();
    // An unchanged id is not sent to the SDK again. A new one is sent at once, whether or not Init
    // has run.
    if (state.userId == userId) return;
    state.userId = userId;
    IronSourceWrapper::Instance().SetUserID(userId);
}

bool Configurator::SetupIronSource(const std::string& appKey, std::shared_ptr<IDataProtection> policy,
                                   const std::string& segmentName,
                                   const std::optional<SegmentParameters>& customParams) {
    (void)configuratorResetRegistered;
    // Taken before the move, which empties policy. The pointer stays valid for Init because
    // CheckDataProtectionConsistency stores the shared_ptr in the global state.
    const IDataProtection* policyView = policy.get();
    CheckDataProtectionConsistency(std::move(policy));
    return IronSourceWrapper::Instance().Init(appKey, policyView, segmentName, customParams);
}

void Configurator::CheckDataProtectionConsistency(std::shared_ptr<IDataProtection> policy) {
    ConfiguratorState& state = State();
    // A change is only logged, never refused, and the first call has nothing to compare with. The
    // newest policy is stored each time: consent true, then false, logs once, and a further false
    // logs nothing.
    if (state.storedDataProtection != nullptr && !state.storedDataProtection->IsSamePolicy(policy.get())) {
        ZQAdsDebug::Log("The data-protection policy changed; the SDK keeps the one it was started with");
    }
    state.storedDataProtection = std::move(policy);
}

// ---- lifecycle --------------------------------------------------------------

void IronSourceLifecycleController::InitializeEvents() {
    if (hasInitializedEvents_) return;
    Orvex::Core::ApplicationEvents* events = Orvex::Core::ApplicationEvents::Instance();
    // Returns before the flag is set, so a later Init can try again once ApplicationEvents exists.
    if (events == nullptr) return;
    hasInitializedEvents_ = true;
    // Focus is the inverse of pause: losing focus (false) reports a pause of true.
    focused_ =
        events->SubscribeFocused([](bool hasFocus) { AdMediation::Current().OnApplicationPause(!hasFocus); });
    paused_ = events->SubscribePaused([](bool paused) { AdMediation::Current().OnApplicationPause(paused); });
}

void IronSourceLifecycleController::Reset() {
    // Must be cleared along with the subscriptions, or the next InitializeEvents would return
    // without subscribing.
    hasInitializedEvents_ = false;
    focused_.Reset();
    paused_.Reset();
}

// ---- wrapper ----------------------------------------------------------------

IronSourceWrapper& IronSourceWrapper::Instance() {
    static IronSourceWrapper instance;
    return instance;
}

bool IronSourceWrapper::Init(const std::string& appKey, const IDataProtection* policy,
                             const std::string& segmentName,
                             const std::optional<SegmentParameters>& customParams) {
    // Set only by the SDK's completion report, not by this call. A repeat before that report goes
    // through the whole start again; afterwards it does nothing and returns true.
    if (initialized_) return true;
    Platform::Ads::IAdMediationSdk& sdk = AdMediation::Current();
    // Consent and segment are handed over before sdk.Init, so that the SDK has them when it
    // starts.
    if (policy != nullptr) policy->Setup(DataProtectionHandler);
    if (!segmentName.empty()) {
        Platform::Ads::AdSegment segment;
        segment.name = segmentName;
        if (customParams.has_value()) {
            for (const auto& entry : *customParams) {
                // Checked before each insertion: with a limit of 5 and 7 entries, five are added,
                // the sixth logs the error once and ends the loop.
                if (segment.customValues.size() == Platform::Ads::AdSegment::MaxSegmentCustomValues) {
                    ZQAdsDebug::LogError("A segment takes at most 5 custom values; the rest are dropped");
                    break;
                }
                segment.customValues.push_back(entry);
            }
        }
        sdk.SetSegment(segment);
    }
    sdk.Init(appKey, {Platform::Ads::AdUnit::RewardedVideo, Platform::Ads::AdUnit::Interstitial});
    lifecycle_.InitializeEvents();
    initializationCompleted_ = sdk.Events().initializationCompleted.Subscribe([this] {
        // Further completion reports are dropped, so the listener is told once until Reset.
        if (initialized_) return;
        initialized_ = true;
        // Looked up when the report arrives, so a listener set after Init is still the one called.
        Configurator::Listener().OnIronSourceInitialized();
    });
    return true;
}

void IronSourceWrapper::SetUserID(const std::string& userId) {
    AdMediation::Current().SetDynamicUserId(userId);
}

void IronSourceWrapper::Reset() {
    // Lets the next Init start the SDK again instead of returning early.
    initialized_ = false;
    lifecycle_.Reset();
    initializationCompleted_.Reset();
}

}  // namespace Zq::Ads
