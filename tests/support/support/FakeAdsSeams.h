/*
 * Replaces what the ad stack expects from the game with fakes that count or list its notifications
 * and answer its questions from public fields. A test sets those fields, runs the ad code and then
 * checks the counters. Answers stay the same until the test changes them, however often they are
 * asked for.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "monetization/ads/AdsInterfaces.h"
#include "monetization/ads/IAdConditionValidator.h"
#include "monetization/ads/IDependencyResolver.h"
#include "platform/di/DiContainer.h"

namespace CorvaTest {

// The game's ad hooks, recording what the ad stack tells them.
class FakeAdsCallbackHandler final : public Orvex::ZQAdsImplementation::IAdsCallbackHandler {
public:
    void OnAdStarted() override { ++started; }
    void OnAdFinished() override { ++finished; }
    int started = 0;
    int finished = 0;
};

class FakeVideoAdsErrorResolver final : public Orvex::ZQAdsImplementation::IVideoAdsErrorResolver {
public:
    void OnRewardedVideoFailedToLoad() override { ++failedToLoad; }
    void OnRewardedVideoFailedToShow() override { ++failedToShow; }
    int failedToLoad = 0;
    int failedToShow = 0;
};

class FakeAdsAppKeyProvider final : public Orvex::ZQAdsImplementation::IAdsAppKeyProvider {
public:
    // Hands out a reference to the member, and the list holds plain pointers that this fake does
    // not own. The test must keep the keys alive while the ad code can use them.
    [[nodiscard]] const std::vector<const Orvex::ZQAdsImplementation::IAppKey*>& AppKeys() const override {
        return appKeys;
    }
    [[nodiscard]] std::string GetKey(Orvex::ZQAdsImplementation::AdMediation mediation) const override {
        // Uses find because operator[] would insert and cannot be called on a const map. A
        // mediation without an entry yields an empty string.
        auto it = keys.find(mediation);
        return it != keys.end() ? it->second : std::string();
    }
    std::map<Orvex::ZQAdsImplementation::AdMediation, std::string> keys{
        {Orvex::ZQAdsImplementation::AdMediation::IronSource, "test-app-key"}};
    std::vector<const Orvex::ZQAdsImplementation::IAppKey*> appKeys;
};

// The accounts subsystem's consent answer.
class FakeTargetedAdsConsent final : public Orvex::ZQAdsImplementation::ITargetedAdsConsent {
public:
    [[nodiscard]] bool GetTargetedAdsConsent() const override { return consent; }
    bool consent = false;
};

// The game's interstitial rule: answers `canShow`, records what it hears.
class FakeAdConditionValidator final : public Orvex::ZQAdsImplementation::IAdConditionValidator {
public:
    [[nodiscard]] bool CanShowAd() override {
        // Counted whatever the answer, so a test can show the rule was consulted even when canShow
        // is false.
        ++asked;
        return canShow;
    }
    // Keeps each outcome in order: a shown ad followed by a failed one leaves {true, false}.
    void OnAdShown(bool success) override { shown.push_back(success); }
    bool canShow = true;
    int asked = 0;
    std::vector<bool> shown;
};

// The game's dependency resolver over a test's container.
using ContainerResolver = Corvalis::Install::ContainerDependencyResolver;

}  // namespace CorvaTest
