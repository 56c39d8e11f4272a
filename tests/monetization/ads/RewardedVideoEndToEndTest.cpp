#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AdsRewardsFixture.h"
#include "monetization/ads/Placement.h"
#include "support/BundledEconomy.h"
#include "wallet/QbxHelper.h"
#include "wallet/remote/DefaultQbxServiceRemoteBackend.h"

namespace AdsRewardsTest {
namespace {

using Reason = Answer::Failure::Reason;

// The content's product reward of a video of the cyclic action for a
// level-1 player (the backend's accounts), read by the test's own parser.
std::optional<CorvaTest::BundledVideoReward> ContentReward(std::uint32_t videoIndex) {
    return CorvaTest::ReadBundledVideoReward(::TablesTest::BundledContent(), "cyclic_video_ads", videoIndex,
                                             1);
}

// A progressive rewarded video over TLS, from the cycle state to the
// collected reward, with the real wallet backend applying the answer's
// wallet bytes; the requests checked as the backend received them.
class RewardedVideoEndToEnd : public AdsRewards {
protected:
    Orvex::Qbx::IQbxServiceRemoteBackend& WalletBackend() override { return remote; }

    Orvex::Qbx::DefaultQbxServiceRemoteBackend remote{&catalogue, &wallet, nullptr, nullptr, nullptr};
};

TEST_F(RewardedVideoEndToEnd, AProgressiveVideoFromStateToCollectedReward) {
    const std::string user = CorvaTest::TestBackend::DefaultSessionResponse().user_id();
    const auto reward = ContentReward(0);
    ASSERT_TRUE(reward.has_value());
    walletServer.SetValues(user, {{{reward->Product, reward->Property}, 100}});
    Hold({{reward->Product, 100}});
    Connect();
    MakeManager();

    // The start-up state asks for the cycle; the ready cycle brings a token.
    Await(manager->StateResolver().SendGetCyclicVideoAdsStateRequest());
    ASSERT_TRUE(Pump([&] { return manager->TokenResolver().AdsToken().has_value(); }));
    const std::string token = *manager->TokenResolver().AdsToken();
    EXPECT_EQ(manager->StateResolver().CurrentProgressionState()->VideoIndex(), 0u);

    // A screen preloads (ready after the 2-second poll) and shows with the token.
    sdk.SetRewardedVideoAvailable(true);
    int ready = 0;
    EXPECT_FALSE(manager->PreloadAd(ads::MakeAdReadyCallback([&] { ++ready; })));
    RunSeconds(2.1);
    EXPECT_EQ(ready, 1);
    std::vector<bool> shown;
    manager->ShowAd(manager->TokenResolver().CustomParametersWithToken(),
                    [&](bool accepted) { shown.push_back(accepted); });
    EXPECT_EQ(shown, std::vector<bool>{true});
    EXPECT_EQ(sdk.CountOf("SetRewardedVideoServerParameters(token_data=" + token + ")"), 1)
        << ::testing::PrintToString(sdk.Calls());

    // The SDK plays the video; 2 s after the reward the client collects it.
    sdk.RaiseRewardedVideoShown();
    sdk.RaiseRewardedVideoRewarded("coins", 1);
    sdk.RaiseRewardedVideoClosed();
    RunSeconds(2.1);
    ASSERT_TRUE(Pump([&] { return !rewarded.empty(); }));

    const auto collects = adsServer.CollectRequests();
    ASSERT_EQ(collects.size(), 1u);
    EXPECT_EQ(collects[0].token(), token);
    EXPECT_EQ(collects[0].custom_action_id(), "cyclic_video_ads");
    EXPECT_EQ(collects[0].action_type(), user::CollectVideoAdsRewardRequest::CYCLIC_VIDEO_ADS);
    EXPECT_EQ(rewarded[0].reward, reward->Product) << "the content's reward of the first video";
    EXPECT_EQ(rewarded[0].amount, reward->Value);
    EXPECT_EQ(Orvex::Qbx::QbxHelper::GetProductAmountInWallet(reward->Product), 100 + reward->Value);
    EXPECT_EQ(walletServer.GetValues(user).at({reward->Product, reward->Property}), 100 + reward->Value);
    EXPECT_EQ(callbacks.finished, 1);

    // The answer's state is the next video's, whose token follows.
    EXPECT_EQ(manager->StateResolver().CurrentProgressionState()->VideoIndex(), 1u);
    ASSERT_TRUE(Pump([&] { return adsServer.TokenRequests().size() == 2; }));
    EXPECT_EQ(adsServer.TokenRequests()[1].video_index(), 1u);
    EXPECT_EQ(adsServer.TokenRequests()[1].cycle_epoch(), 1u);
    ASSERT_TRUE(Pump([&] { return manager->TokenResolver().AdsToken() != token; }));
    EXPECT_EQ(
        adsServer.CycleOf(user::GetVideoAdsStateRequest::CYCLIC_VIDEO_ADS, "cyclic_video_ads").Collected, 1u);
}

// Video by video of a cycle without end: each one the content gives a
// product pays that product's value, named and counted by the client as the
// server paid it; a cards video pays its smallest amount of cards of the
// first character, a card-pack video the pack's contents (the client names
// the pack); one beyond the content's rows, whose reward the client shows
// as nothing, is refused, the client gets no reward and both wallets stay
// as they were.
class EndlessRewardedVideos : public RewardedVideoEndToEnd {
protected:
    void SetUp() override {
        RewardedVideoEndToEnd::SetUp();
        server.Serve(*backend);
        backend->SetEventLog([this](const std::string& line) {
            std::lock_guard lock(eventsMutex);
            if (line.find(": video reward ") != std::string::npos) events.push_back(line);
        });
    }
    static CorvaTest::TestBackendAds::Options Endless() {
        CorvaTest::TestBackendAds::Options options;
        options.VideosPerCycle = 0;
        return options;
    }

    // Serves the videos in place of the fixture's; destroyed after the backend.
    CorvaTest::TestBackendAds server{Endless(), &walletServer};
    std::mutex eventsMutex;
    std::vector<std::string> events;  // the video reward lines of the event log
};

TEST_F(EndlessRewardedVideos, EachVideoPaysTheContentsRewardForItsIndexAndOneBeyondItsRowsIsRefused) {
    const std::string user = CorvaTest::TestBackend::DefaultSessionResponse().user_id();
    walletServer.SetValues(user, {{{"coin", "amount"}, 0}, {{"gem", "amount"}, 0}});
    Hold({{"coin", 0}, {"gem", 0}});
    Connect();

    constexpr std::uint32_t Videos = 8;
    // The client's calculator describes a card-pack video by its pack, as the
    // game's does from the same content.
    for (std::uint32_t index = 0; index < Videos; ++index) {
        if (const auto pack =
                CorvaTest::ReadBundledVideoPack(::TablesTest::BundledContent(), "cyclic_video_ads", index)) {
            calculator.byIndex[static_cast<std::int32_t>(index)] =
                ads::AdsRewardData{ads::Rewardtype::Gacha, "", *pack, "", "x1"};
        }
    }
    std::vector<std::string> expectedEvents;
    int paid = 0;
    int cardsPaid = 0;
    int packsPaid = 0;
    for (std::uint32_t index = 0; index < Videos; ++index) {
        SCOPED_TRACE(index);
        server.SetCycle(user::GetVideoAdsStateRequest::CYCLIC_VIDEO_ADS, "cyclic_video_ads",
                        {1, index, index == 0 ? 0 : static_cast<std::uint64_t>(Now() - 10), "", {}});
        auto issued = Await(networkManager->SendGetCyclicVideoAdsTokenRequest(
            1, index, ads::VideoAdsActionType::CyclicVideoAds, "cyclic_video_ads"));
        ASSERT_TRUE(issued && issued->has_success());
        const auto before = walletServer.GetValues(user);
        rewarded.clear();
        resolver->failures.clear();
        resolver->ProgressionStateUpdated();
        resolver->AskForReward(issued->success().token());
        ASSERT_TRUE(Pump([&] { return !rewarded.empty() || !resolver->failures.empty(); }));
        const std::string video = "connection 0: video reward ";
        const std::string which = "action=cyclic_video_ads index=" + std::to_string(index);
        if (const auto reward = ContentReward(index)) {
            ++paid;
            ASSERT_EQ(rewarded.size(), 1u);
            EXPECT_EQ(rewarded[0].reward, reward->Product);
            EXPECT_EQ(rewarded[0].amount, reward->Value);
            const std::int64_t held = before.at({reward->Product, reward->Property}) + reward->Value;
            EXPECT_EQ(walletServer.GetValues(user).at({reward->Product, reward->Property}), held);
            EXPECT_EQ(Orvex::Qbx::QbxHelper::GetProductAmountInWallet(reward->Product), held);
            EXPECT_EQ(
                server.CycleOf(user::GetVideoAdsStateRequest::CYCLIC_VIDEO_ADS, "cyclic_video_ads").Collected,
                index + 1);
            expectedEvents.push_back(video + "paid " + which + " " + reward->Product + "." +
                                     reward->Property + "+" + std::to_string(reward->Value));
        } else if (const auto cards = CorvaTest::ReadBundledVideoCards(::TablesTest::BundledContent(),
                                                                       "cyclic_video_ads", index)) {
            ++cardsPaid;
            ASSERT_FALSE(cards->Character.empty());
            ASSERT_EQ(rewarded.size(), 1u);
            EXPECT_EQ(rewarded[0].reward, cards->Character);
            EXPECT_EQ(rewarded[0].amount, cards->Amount);
            auto held = before;
            held[{cards->Character, "cards"}] += cards->Amount;
            EXPECT_EQ(walletServer.GetValues(user), held);
            expectedEvents.push_back(video + "paid " + which + " " + cards->Character + ".cards+" +
                                     std::to_string(cards->Amount));
        } else if (const auto pack = CorvaTest::ReadBundledVideoPack(::TablesTest::BundledContent(),
                                                                     "cyclic_video_ads", index)) {
            ++packsPaid;
            ASSERT_EQ(rewarded.size(), 1u);
            EXPECT_EQ(rewarded[0].reward, *pack);
            EXPECT_EQ(rewarded[0].amount, 1);
            // The pack is opened at once: coins and cards added, nothing taken.
            const auto after = walletServer.GetValues(user);
            bool cardsAdded = false;
            for (const auto& [key, value] : after) {
                const auto was = before.find(key);
                const std::int64_t old = was == before.end() ? 0 : was->second;
                EXPECT_GE(value, old) << key.first << "." << key.second;
                if (key.second == "cards" && value > old) cardsAdded = true;
            }
            EXPECT_TRUE(cardsAdded) << "the pack's guaranteed cards";
            EXPECT_GT(after.at({"coin", "amount"}), before.at({"coin", "amount"})) << "the pack's coins";
            EXPECT_EQ(Orvex::Qbx::QbxHelper::GetProductAmountInWallet("coin"), after.at({"coin", "amount"}));
            expectedEvents.push_back(video + "paid " + which + " ");
        } else {
            EXPECT_TRUE(rewarded.empty());
            EXPECT_EQ(resolver->failures, std::vector<Reason>{Answer::Failure::UNSPECIFIED});
            EXPECT_EQ(walletServer.GetValues(user), before);
            EXPECT_EQ(Orvex::Qbx::QbxHelper::GetProductAmountInWallet("coin"), before.at({"coin", "amount"}));
            EXPECT_EQ(Orvex::Qbx::QbxHelper::GetProductAmountInWallet("gem"), before.at({"gem", "amount"}));
            EXPECT_EQ(
                server.CycleOf(user::GetVideoAdsStateRequest::CYCLIC_VIDEO_ADS, "cyclic_video_ads").Collected,
                index)
                << "the video stays the current one";
            expectedEvents.push_back(video + "refused " + which + ": ");
        }
    }
    EXPECT_GT(paid, 1) << "the content pays the first videos";
    EXPECT_EQ(cardsPaid, 1) << "the bundled cycle's cards video";
    EXPECT_EQ(packsPaid, 1) << "the bundled cycle's card-pack video";
    EXPECT_LT(paid + cardsPaid + packsPaid, static_cast<int>(Videos))
        << "a video beyond the content's rows is refused";
    std::lock_guard lock(eventsMutex);
    ASSERT_EQ(events.size(), expectedEvents.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i].rfind(expectedEvents[i], 0), 0u) << events[i];
}

}  // namespace
}  // namespace AdsRewardsTest
