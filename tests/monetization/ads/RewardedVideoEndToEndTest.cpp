#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsRewardsFixture.h"
#include "monetization/ads/Placement.h"
#include "wallet/QbxHelper.h"
#include "wallet/remote/DefaultQbxServiceRemoteBackend.h"

namespace AdsRewardsTest {
namespace {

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
    walletServer.SetValues(user, {{{"coin", "amount"}, 100}});
    Hold({{"coin", 100}});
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
    EXPECT_EQ(rewarded[0].reward, "coin");
    EXPECT_EQ(rewarded[0].amount, 25);
    EXPECT_EQ(Orvex::Qbx::QbxHelper::GetProductAmountInWallet("coin"), 125);
    EXPECT_EQ(walletServer.GetValues(user).at({"coin", "amount"}), 125);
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

}  // namespace
}  // namespace AdsRewardsTest
