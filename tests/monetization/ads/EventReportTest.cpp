/*
 * Pins down the funnel events that the ad wrapper publishes: their names, the order of their
 * entries, and when a request id is kept or replaced. The tests call the reporter directly or
 * drive a placement through the fake SDK, and read the results from the recorded `funnel`. Request
 * ids contain the clock's milliseconds, so the manual clock makes them predictable and has to move
 * wherever two ids should differ. Two tests compare whole serialized payloads, one with a
 * committed file and one with text written out in the test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "monetization/ads/IronSourcePlacements.h"
#include "platform/util/WallClock.h"

namespace AdsTest {
namespace {

using namespace std::chrono_literals;
using Zq::Ads::Configurator;
using Zq::Ads::EventReport;
using Strings = std::vector<std::string>;

// 2024-01-01 00:00:00 UTC in milliseconds.
constexpr long long ClockStartMilliseconds = 1704067200000;

// Switches reporting on but leaves the user id unset, so ids begin with "@" until a test sets one.
class Funnel : public AdsTest {
protected:
    Funnel() {
        Platform::WallClock::SetCurrent(&clock);
        Configurator::SetEventReportingEnabled(true);
    }

    // Left at its default start, which the tests without a Set call expect to be
    // ClockStartMilliseconds.
    Platform::ManualWallClock clock;
    // This name comes back as "ad_unit_id" in the payloads.
    std::unique_ptr<Zq::Ads::IronSourceRewardedVideosPlacement> rewarded =
        Zq::Ads::RewardedVideos::CreateIronSourcePlacement("placementRewardVideo");
    std::unique_ptr<Zq::Ads::IronSourceInterstitialsPlacement> interstitial =
        Zq::Ads::Interstitials::CreateIronSourcePlacement("placementInterstitial");
};

TEST_F(Funnel, RequestIdsAreTheUserIdAndTheUtcMillisecondsRoundedHalfToEven) {
    struct Case {
        std::chrono::nanoseconds pastStart;
        long long expectedPastStart;
    };
    // Half a millisecond separates the rounding rules: 0.5 goes to 0, 1.5 to 2 and 2.5 to 2, the
    // even neighbour each time. Rounding halves up would give 1 and 3 for the first and last of
    // these, and cutting the fraction would fail the cases for 500,001 ns and 2.7 ms.
    const Case cases[] = {
        {0ns, 0},         {499'999ns, 0},   {500'000ns, 0},   {500'001ns, 1},
        {1'500'000ns, 2}, {2'500'000ns, 2}, {2'700'000ns, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pastStart.count());
        // Set from the fixed date each time, so the offsets do not add up from case to case.
        clock.Set(std::chrono::sys_days{std::chrono::year{2024} / 1 / 1} + c.pastStart);
        EXPECT_EQ(EventReport::GenerateUniqueString(),
                  "@" + std::to_string(ClockStartMilliseconds + c.expectedPastStart));
    }
    Configurator::SetUserId("player-7");
    // The clock still stands at the last case, 2.7 ms past the start, which rounds to 3.
    EXPECT_EQ(EventReport::GenerateUniqueString(), "player-7@" + std::to_string(ClockStartMilliseconds + 3));
}

TEST_F(Funnel, BeforeTheFirstSessionTheRequestIdStartsWithAt) {
    EventReport::StartLoad(rewarded.get());
    ASSERT_EQ(funnel.size(), 1u);
    EXPECT_EQ(funnel[0].RequestId(), "@" + std::to_string(ClockStartMilliseconds));
}

TEST_F(Funnel, StepsShareTheIdUntilAnAttemptEnds) {
    struct Case {
        const char* step;
        std::function<void(const Zq::Ads::Placement*)> end;
    };
    // Each entry pairs a call that ends an attempt with the step name it should publish.
    const Case cases[] = {
        {"dismiss", [](const Zq::Ads::Placement* p) { EventReport::Dismiss(p, "UNKNOWN"); }},
        {"unavailable",
         [](const Zq::Ads::Placement* p) { EventReport::ShowFailure(p, "UNKNOWN", "no fill"); }},
        {"end_load_failure", [](const Zq::Ads::Placement* p) { EventReport::LoadFailure(p, "timeout"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Cleared so that the indices 0 to 3 below mean the same four events in every case.
        funnel.clear();
        clock.Advance(5ms);
        EventReport::StartLoad(rewarded.get());
        // Time moves inside the attempt as well, so equal ids show that the id was kept and not
        // merely generated again in the same millisecond.
        clock.Advance(5ms);
        EventReport::Click(rewarded.get(), "UNKNOWN");
        c.end(rewarded.get());
        // Without this step a fresh id could carry the same milliseconds as the old one, and the
        // inequality below would fail.
        clock.Advance(5ms);
        EventReport::StartLoad(rewarded.get());
        ASSERT_EQ(funnel.size(), 4u);
        EXPECT_EQ(funnel[2].Step(), c.step);
        EXPECT_EQ(funnel[1].RequestId(), funnel[0].RequestId());
        EXPECT_EQ(funnel[2].RequestId(), funnel[0].RequestId());
        EXPECT_NE(funnel[3].RequestId(), funnel[0].RequestId());
    }
}

TEST_F(Funnel, ADismissWithoutNetworkAssumesTheShownOneOnce) {
    EventReport::Show(rewarded.get(), "network-a");
    // The reporter treats "UNKNOWN" as no network given, so it falls back on the one remembered
    // from Show and marks it as assumed.
    EventReport::Dismiss(rewarded.get(), "UNKNOWN");
    EventReport::Dismiss(rewarded.get(), "UNKNOWN");
    ASSERT_EQ(funnel.size(), 3u);
    EXPECT_EQ(funnel[0].Text("network"), "network-a");
    EXPECT_EQ(funnel[1].Text("network"), "network-a (Assumed)");
    // The first dismiss used up the remembered network, so the second has no "network" entry at
    // all. A dismiss names no ad unit either.
    EXPECT_EQ(funnel[2].Keys(), (Strings{"request_id", "mediator", "step", "tech_version"}));
    // A show failure forgets the network it was showing.
    EventReport::Show(rewarded.get(), "network-b");
    EventReport::ShowFailure(rewarded.get(), "network-b", "closed");
    EventReport::Dismiss(rewarded.get(), "UNKNOWN");
    EXPECT_EQ(funnel.back().Text("network"), "<none>");
}

TEST_F(Funnel, PayloadsListTheirEntriesInOrderAndInterstitialsEndWithTheirType) {
    EventReport::LoadSuccess(interstitial.get(), "network-a");
    EventReport::LoadSuccess(rewarded.get(), "UNKNOWN");
    // Named after the first two events, so only the third payload contains "placement_name".
    interstitial->SetEventReportingName("menu");
    EventReport::AdOpportunity(interstitial.get());
    ASSERT_EQ(funnel.size(), 3u);
    EXPECT_EQ(funnel[0].eventName, "interstitial_banner_funnel");
    EXPECT_EQ(funnel[0].Keys(),
              (Strings{"request_id", "mediator", "step", "network", "ad_unit_id", "type", "tech_version"}));
    EXPECT_EQ(funnel[0].Text("type"), "interstitial");
    EXPECT_EQ(funnel[0].Text("mediator"), "IronSource");
    EXPECT_EQ(funnel[0].Text("ad_unit_id"), "placementInterstitial");
    EXPECT_EQ(funnel[1].eventName, "video_ad_funnel");
    // "UNKNOWN" leaves the network out of the payload entirely, and the "type" entry belongs to
    // interstitials alone.
    EXPECT_EQ(funnel[1].Keys(), (Strings{"request_id", "mediator", "step", "ad_unit_id", "tech_version"}));
    EXPECT_EQ(funnel[1].Text("mediator"), "ironSource");
    EXPECT_EQ(funnel[1].Text("tech_version"), "7.3.1");
    EXPECT_EQ(funnel[2].Keys(), (Strings{"request_id", "mediator", "step", "placement_name", "ad_unit_id",
                                         "type", "tech_version"}));
}

TEST_F(Funnel, StepsOfTheWrongFormatOffOrWithoutPlacementPublishNothing) {
    // Each call breaks one condition while reporting is still on: two rewarded steps get an
    // interstitial placement, the opportunity gets a rewarded one, and the last has no placement.
    EventReport::RewardedVideosButtonPress(interstitial.get());
    EventReport::RewardedVideosRewardAttribution(interstitial.get(), "coins", 5);
    EventReport::AdOpportunity(rewarded.get());
    EventReport::StartLoad(nullptr);
    // The following StartLoad has a valid placement, so the switch alone keeps it from publishing.
    Configurator::SetEventReportingEnabled(false);
    EventReport::StartLoad(rewarded.get());
    EXPECT_TRUE(funnel.empty());
}

TEST_F(Funnel, PlacementsKeepIndependentRequestIds) {
    // The rewarded attempt opens at 0 ms and the interstitial one at 3 ms. At 6 ms the
    // interstitial is dismissed, so its next load gets a new id, while the rewarded click still
    // carries the id from 0 ms.
    EventReport::StartLoad(rewarded.get());
    clock.Advance(3ms);
    EventReport::StartLoad(interstitial.get());
    clock.Advance(3ms);
    EventReport::Dismiss(interstitial.get(), "UNKNOWN");
    EventReport::Click(rewarded.get(), "UNKNOWN");
    EventReport::StartLoad(interstitial.get());
    ASSERT_EQ(funnel.size(), 5u);
    EXPECT_NE(funnel[0].RequestId(), funnel[1].RequestId());
    EXPECT_EQ(funnel[3].RequestId(), funnel[0].RequestId());
    EXPECT_NE(funnel[4].RequestId(), funnel[1].RequestId());
}

// Change detector: a whole rewarded attempt through the wrapper: a preload
// without video, one with, the button press, the show, the reward, the close
// and the reward attribution, compared with the committed payloads (one JSON
// text a line), which were written from this code's own output.
TEST_F(Funnel, AWholeRewardedAttemptPublishesTheCommittedPayloads) {
    Configurator::SetUserId("player-1");
    // No video is available yet, so the preload fails; the one after the two seconds succeeds
    // because availability was raised in between.
    EXPECT_FALSE(rewarded->Preload());
    clock.Advance(2000ms);
    sdk.SetRewardedVideoAvailable(true);
    EXPECT_TRUE(rewarded->Preload());
    clock.Advance(7ms);
    rewarded->SetEventReportingName("placementRewardVideo_2");
    EventReport::RewardedVideosButtonPress(rewarded.get());
    ASSERT_TRUE(rewarded->Show());
    sdk.RaiseRewardedVideoShown();
    clock.Advance(30000ms);
    sdk.RaiseRewardedVideoRewarded("coins", 20);
    sdk.RaiseRewardedVideoClosed();
    clock.Advance(400ms);
    EventReport::RewardedVideosRewardAttribution(rewarded.get(), "coins", 20);

    std::ostringstream actual;
    for (const FunnelEvent& event : funnel) {
        // The entry order matters here, since the comparison is on serialized text.
        Orvex::Core::Json::Map wrapped{{"event_name", event.eventName}, {"payload", event.payload}};
        actual << Orvex::Core::Json::Serialize(wrapped) << "\n";
    }
    // The macro has to expand to a string literal, because it is joined with the file name at
    // compile time.
    std::ifstream file(CORVA_ADS_FIXTURES "/rewarded_attempt_funnel.txt");
    // The message prints the produced text, so a missing file can be written from the test's
    // output.
    ASSERT_TRUE(file) << "missing fixture; actual:\n" << actual.str();
    std::stringstream expected;
    expected << file.rdbuf();
    // Compared byte by byte, including the newline after each event, so the committed file must
    // end with one too.
    EXPECT_EQ(actual.str(), expected.str()) << "actual:\n" << actual.str();
}

// Independent: interstitial attempts through the wrapper, the payloads
// written by hand from the funnel's rules: a failed load, a load, the
// opportunity, the show, a click and the close under one request id, then a
// load and a failed show under the next. Every payload is request_id,
// mediator, step, the step's own entries, then type and tech_version; the
// SDK glue passes the network "UNKNOWN", so no step names a network; the
// load failure, the dismiss and the show failure reset the id; the dismiss
// carries no ad unit.
TEST_F(Funnel, InterstitialAttemptsPublishThePayloadsTheRulesGive) {
    // Set explicitly because the ids written out below depend on this exact start.
    clock.Set(std::chrono::sys_days{std::chrono::year{2024} / 1 / 1});
    Configurator::SetUserId("player-2");
    ASSERT_TRUE(interstitial->Preload());
    // Ends the first attempt at 0 ms, so the next preload, 1,500 ms later, opens a new one.
    sdk.Events().interstitialLoadFailed.Raise("no fill");
    clock.Advance(1500ms);
    ASSERT_TRUE(interstitial->Preload());
    sdk.RaiseInterstitialReady();
    // The name stays on the placement for the rest of the test, yet only the opportunity and show
    // steps are expected to list it.
    interstitial->SetEventReportingName("main_menu");
    EventReport::AdOpportunity(interstitial.get());
    ASSERT_TRUE(interstitial->Show());
    sdk.RaiseInterstitialShown();
    sdk.Events().interstitialClicked.Raise();
    clock.Advance(15000ms);
    sdk.RaiseInterstitialClosed();
    clock.Advance(250ms);
    ASSERT_TRUE(interstitial->Preload());
    sdk.RaiseInterstitialReady();
    ASSERT_TRUE(interstitial->Show());
    // Show() has already returned true; the failure arrives later as an SDK event and is published
    // as the "unavailable" step.
    sdk.Events().interstitialShowFailed.Raise("expired");

    // The interstitial placement's mediator name is "IronSource", capitalised
    // unlike the rewarded placement's "ironSource".
    const std::string first = R"("request_id":"player-2@1704067200000","mediator":"IronSource",)";
    // The second attempt starts 1,500 ms after the first and keeps this id through its close,
    // although 15 seconds pass while the ad is open.
    const std::string second = R"("request_id":"player-2@1704067201500","mediator":"IronSource",)";
    // 1,500 + 15,000 + 250 = 16,750 ms after the start, the moment of the third preload.
    const std::string third = R"("request_id":"player-2@1704067216750","mediator":"IronSource",)";
    const std::string head = R"({"event_name":"interstitial_banner_funnel","payload":{)";
    const std::string tail = R"("type":"interstitial","tech_version":"7.3.1"}})";
    // Kept apart from the tail because start_load and dismiss have no ad unit, and because its
    // place varies: after the placement name in the opportunity step, before it in the show step.
    const std::string unit = R"("ad_unit_id":"placementInterstitial",)";
    const std::vector<std::string> expected = {
        head + first + R"("step":"start_load",)" + tail,
        head + first + R"("step":"end_load_failure","failure_reason":"no fill",)" + unit + tail,
        head + second + R"("step":"start_load",)" + tail,
        head + second + R"("step":"end_load_success",)" + unit + tail,
        head + second + R"("step":"opportunity","placement_name":"main_menu",)" + unit + tail,
        head + second + R"("step":"show",)" + unit + R"("placement_name":"main_menu",)" + tail,
        head + second + R"("step":"click",)" + unit + tail,
        head + second + R"("step":"dismiss",)" + tail,
        head + third + R"("step":"start_load",)" + tail,
        head + third + R"("step":"end_load_success",)" + unit + tail,
        head + third + R"("step":"unavailable","failure_reason":"expired",)" + unit + tail,
    };
    std::vector<std::string> actual;
    for (const FunnelEvent& event : funnel) {
        // Wrapped in the same entry order as `head`, so the serialized texts can match exactly.
        Orvex::Core::Json::Map wrapped{{"event_name", event.eventName}, {"payload", event.payload}};
        actual.push_back(Orvex::Core::Json::Serialize(wrapped));
    }
    // Comparing the whole lists also catches an extra, missing or misplaced event.
    EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace AdsTest
