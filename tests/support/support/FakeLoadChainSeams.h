#pragma once

#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/states/startup/PromoAdsSeams.h"
#include "platform/tasks/Task.h"
#include "promo/engine/startup/IPromoEngineStartup.h"
#include "support/FakeAppStateSeams.h"

// Scriptable fakes of the promotion load and ads initialisation states'
// seams, writing to an AppCallLog like the application states' fakes
// ("promo.Initialize", "ads.Setup", "ads.Initialize ProgressiveAdsManager",
// ...). Main thread only, like the seams.
namespace CorvaTest {

// The promotion engine as the load state drives it. Both loads are pending
// until the test sets the flags; `initialized` follows Initialize and Reset.
// Clock advances and pause saves are counted, not logged.
class FakePromoEngine final : public Orvex::PromoSystem::IPromoEngineStartup, public LoggingFake {
public:
    bool configurationsLoaded = false;
    bool displayTypesLoaded = false;
    bool initialized = false;

    int initializations = 0;
    int configurationRequests = 0;
    int clockAdvances = 0;
    int saves = 0;
    int resets = 0;
    Orvex::PromoSystem::PromoStartupDelegates lastDelegates;

    void Initialize(const Orvex::PromoSystem::PromoStartupDelegates& delegates) override {
        ++initializations;
        lastDelegates = delegates;
        initialized = true;
        Log("promo.Initialize");
    }
    void RequestConfiguration() override {
        ++configurationRequests;
        Log("promo.RequestConfiguration");
    }
    [[nodiscard]] bool AreConfigurationsLoaded() const override { return configurationsLoaded; }
    [[nodiscard]] bool AreDisplayTypesLoaded() const override { return displayTypesLoaded; }
    void AdvanceClock() override { ++clockAdvances; }
    void OnApplicationPause(bool paused) override {
        if (paused) ++saves;
    }
    [[nodiscard]] bool IsInitialized() const override { return initialized; }
    void Reset() override {
        ++resets;
        if (initialized) ++saves;
        initialized = false;
        Log("promo.Reset");
    }
};

class FakePendingPurchaseHandler final : public Corvalis::States::IPendingPurchaseQbxUpdateHandler,
                                         public LoggingFake {
public:
    int registrations = 0;  // registered now: RegisterToQbx calls minus UnregisterFromQbx calls

    void RegisterToQbx() override {
        ++registrations;
        Log("purchases.RegisterToQbx");
    }
    void UnregisterFromQbx() override {
        --registrations;
        Log("purchases.UnregisterFromQbx");
    }
};

// The ad-mediation SDK: initialised at once on Setup with `initializeOnSetup`,
// else only when the test calls Initialized(); `failSetup` throws.
class FakeAdProvider final : public Corvalis::States::IAdProvider, public LoggingFake {
public:
    bool initialized = false;
    bool initializeOnSetup = true;
    bool failSetup = false;
    int setups = 0;

    void Setup() override {
        ++setups;
        Log("ads.Setup");
        if (failSetup) throw std::runtime_error("the ad SDK refused to start");
        if (initializeOnSetup) initialized = true;
    }
    [[nodiscard]] bool IsInitialized() const override { return initialized; }
};

// One manager with its state resolver. A request completes at once, unless
// `holdRequest` (then it waits for Answer) or `failRequest`.
class FakeAdsManager final : public Corvalis::States::IAdsManager,
                             public Corvalis::States::ICustomAdsStateResolver,
                             public LoggingFake {
public:
    std::string name;
    bool hasResolver = true;
    bool holdRequest = false;
    bool failRequest = false;
    int initializations = 0;
    int stateRequests = 0;

    void Initialize() override {
        ++initializations;
        Log("ads.Initialize " + name);
    }
    [[nodiscard]] Corvalis::States::ICustomAdsStateResolver* StateResolver() override {
        return hasResolver ? this : nullptr;
    }
    Platform::Task<void> SendGetCyclicVideoAdsStateRequest() override {
        ++stateRequests;
        Log("ads.StateRequest " + name);
        if (failRequest) {
            return Platform::Task<void>::FromException(
                std::make_exception_ptr(std::runtime_error(name + " state request failed")));
        }
        if (!holdRequest) return Platform::Task<void>::CompletedTask();
        pending_ = Platform::TaskCompletionSource<void>();
        return pending_.GetTask();
    }
    void Answer() { pending_.TrySetResult(); }

private:
    Platform::TaskCompletionSource<void> pending_;
};

// The locator with its provider and one manager of each kind (a kind in
// `missing` has none).
class FakeAdsServiceLocator final : public Corvalis::States::IAdsServiceLocator, public LoggingFake {
public:
    using Type = Corvalis::States::AdManagerType;

    FakeAdProvider provider;
    std::map<Type, FakeAdsManager> managers;
    std::vector<Type> missing;
    int interstitialPreloads = 0;
    int rewardedVideoPreloads = 0;

    FakeAdsServiceLocator() {
        for (Type type :
             {Type::ProgressiveAds, Type::GachaAcceleration, Type::Interstitial, Type::ExtraCard}) {
            managers[type].name = std::string(Corvalis::States::AdManagerTypeName(type));
        }
    }
    // Gives the provider and every manager the same log.
    void SetLog(AppCallLog* callLog) {
        log = callLog;
        provider.log = callLog;
        for (auto& [type, manager] : managers) manager.log = callLog;
    }
    [[nodiscard]] int Initializations() const {
        int total = 0;
        for (const auto& [type, manager] : managers) total += manager.initializations;
        return total;
    }
    [[nodiscard]] int StateRequests() const {
        int total = 0;
        for (const auto& [type, manager] : managers) total += manager.stateRequests;
        return total;
    }

    Corvalis::States::IAdProvider& AdProvider() override { return provider; }
    Corvalis::States::IAdsManager* GetAdManagerOrNull(Type type) override {
        if (std::find(missing.begin(), missing.end(), type) != missing.end()) return nullptr;
        return &managers.at(type);
    }
    void PreloadInterstitial() override { ++interstitialPreloads; }
    void PreloadProgressiveRewardedVideo() override { ++rewardedVideoPreloads; }
};

class FakeExtraCardConditionValidator final : public Corvalis::States::IExtraCardConditionValidator {
public:
    bool enabled = false;
    [[nodiscard]] bool IsFeatureEnabled() const override { return enabled; }
};

class FakeAdImpressionAnalytics final : public Corvalis::States::IAdImpressionAnalytics, public LoggingFake {
public:
    int registrations = 0;
    void RegisterEvents() override {
        ++registrations;
        Log("analytics.RegisterEvents");
    }
};

}  // namespace CorvaTest
