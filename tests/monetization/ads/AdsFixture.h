/*
 * Gives ad tests an engine whose ad SDK is a fake, and gathers what the ad wrapper emits along two
 * paths. Funnel events travel over the global event dispatcher into `funnel`, while listener
 * callbacks become lines of text in `listener.calls`. The bus subscription exists from
 * construction, but the listener is attached and event reporting switched on only when a test
 * calls ListenToBothFormats or makes those calls itself. Both records keep arrival order, so tests
 * can compare whole sequences.
 */
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/events/EventDispatcher.h"
#include "core/util/Json.h"
#include "monetization/ads/AdListeners.h"
#include "monetization/ads/Configurator.h"
#include "monetization/ads/EventReport.h"
#include "platform/ads/FakeAdMediationSdk.h"
#include "support/CoreFixture.h"

namespace AdsTest {

using Orvex::Core::Json::Map;

// One funnel event as published on the bus.
struct FunnelEvent {
    std::string eventName;
    Map payload;

    [[nodiscard]] std::string Text(std::string_view key) const {
        const auto* value = payload.Find(key);
        const std::string* text = value != nullptr ? value->TryGet<std::string>() : nullptr;
        return text != nullptr ? *text : std::string("<none>");
    }
    [[nodiscard]] std::string Step() const { return Text("step"); }
    [[nodiscard]] std::string RequestId() const { return Text("request_id"); }
    // Keeps the order in which the map iterates, because tests compare this list with the exact
    // order of the payload entries.
    [[nodiscard]] std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& [key, value] : payload) keys.push_back(key);
        return keys;
    }
};

// Both formats' global listeners, recording each callback as one text.
class RecordingListener final : public Zq::Ads::IInterstitialsListener,
                                public Zq::Ads::IRewardedVideosListener {
public:
    void OnInterstitialLoaded(Zq::Ads::Placement*, const std::string& provider, bool success) override {
        // The parentheses around the conditional are needed, since + binds tighter than ?:. A
        // successful load from "network-a" is recorded as "InterstitialLoaded(network-a, true)".
        calls.push_back("InterstitialLoaded(" + provider + ", " + (success ? "true" : "false") + ")");
    }
    void OnInterstitialShown(Zq::Ads::Placement*, const std::string& provider, bool success) override {
        calls.push_back("InterstitialShown(" + provider + ", " + (success ? "true" : "false") + ")");
    }
    void OnInterstitialDismissed(Zq::Ads::Placement*, const std::string& provider) override {
        calls.push_back("InterstitialDismissed(" + provider + ")");
    }
    void OnInterstitialClicked(Zq::Ads::Placement*, const std::string& provider) override {
        calls.push_back("InterstitialClicked(" + provider + ")");
    }
    void OnInterstitialImpressionRegistered(Zq::Ads::Placement*, const std::string& provider,
                                            const Zq::Ads::ImpressionData& data) override {
        // Of the impression data only the currency enters the text, so a check on another field
        // needs its own record.
        calls.push_back("InterstitialImpression(" + provider + ", " + data.RevenueCurrency + ")");
    }
    void OnRewardedVideoLoaded(Zq::Ads::Placement*, const std::string& provider, bool success) override {
        calls.push_back("RewardedLoaded(" + provider + ", " + (success ? "true" : "false") + ")");
    }
    void OnRewardedVideoShown(Zq::Ads::Placement*, const std::string& provider, bool success) override {
        calls.push_back("RewardedShown(" + provider + ", " + (success ? "true" : "false") + ")");
    }
    void OnRewardedVideoDismissed(Zq::Ads::Placement*, const std::string& provider) override {
        calls.push_back("RewardedDismissed(" + provider + ")");
    }
    void OnRewardedVideoClicked(Zq::Ads::Placement*, const std::string& provider) override {
        calls.push_back("RewardedClicked(" + provider + ")");
    }
    void OnRewardedVideoRewarded(Zq::Ads::Placement*, const std::string& provider,
                                 const std::string& currency, std::int32_t amount) override {
        calls.push_back("RewardedRewarded(" + provider + ", " + currency + ", " + std::to_string(amount) +
                        ")");
    }
    void OnRewardedVideoImpressionRegistered(Zq::Ads::Placement*, const std::string& provider,
                                             const Zq::Ads::ImpressionData& data) override {
        calls.push_back("RewardedImpression(" + provider + ", " + data.RevenueCurrency + ")");
    }

    // One list for both formats, so the relative order of interstitial and rewarded callbacks can
    // be checked too; the prefix tells them apart.
    std::vector<std::string> calls;
};

// One engine with the framework's runtime on the manual clock, with the fake SDK installed and the funnel
// recorded; the wrapper's process-wide state is fresh for every test (it is
// reset when the engine goes).
class AdsTest : public CorvaTest::CoreTest {
protected:
    AdsTest() {
        Platform::Ads::AdMediation::SetCurrent(&sdk);
        funnelSubscription = Orvex::Core::EventDispatcher<>::GlobalInstance().Subscribe(
            std::string(Zq::Ads::EventReport::EventKey),
            [this](const std::string&, const Orvex::Core::ObjectArray& args) {
                // ASSERT returns from this lambda only: an event with a wrong argument count fails
                // the test and is not recorded, while the test body goes on.
                ASSERT_EQ(args.size(), 1u);
                // The cast by reference avoids a copy and throws std::bad_any_cast unless the
                // argument holds exactly a Map.
                const auto& event = std::any_cast<const Map&>(args[0]);
                funnel.push_back({event.At("event_name").Get<std::string>(), event.At("payload").Get<Map>()});
            });
    }

    // Listens to both formats and switches the funnel on.
    void ListenToBothFormats() {
        // The same object serves both calls because RecordingListener implements both interfaces.
        Zq::Ads::RewardedVideos::SetListener(&listener);
        Zq::Ads::Interstitials::SetListener(&listener);
        Zq::Ads::Configurator::SetEventReportingEnabled(true);
    }

    [[nodiscard]] std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const FunnelEvent& event : funnel) steps.push_back(event.Step());
        return steps;
    }

    Platform::Ads::FakeAdMediationSdk sdk;
    RecordingListener listener;
    std::vector<FunnelEvent> funnel;
    // Declared after `funnel`, so it is destroyed before the vector its callback appends to.
    Platform::Subscription funnelSubscription;
};

}  // namespace AdsTest
