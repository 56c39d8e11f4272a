/*
 * Drives the extra card ad manager against a scripted backend and a fake SDK, one reward cycle at
 * a time. A state answer leads to a token request, the token travels as a custom parameter into
 * the show, and the rewarded callback makes the manager ask the fake reward resolver for the
 * reward. Handing a new state back through that fake starts the next round. The backend handlers
 * and the tests share the scripted state and the recorded requests under one mutex.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ads/CardAdsFixture.h"
#include "monetization/ads/ExtraCardAdsListener.h"
#include "monetization/ads/ExtraCardAdsManager.h"
#include "monetization/ads/VideoAdsNetworkManager.h"

namespace AdsTest {
namespace {

namespace ads = Orvex::ZQAdsImplementation;
using Strings = std::vector<std::string>;

using FakeExtraCardRewardResolver = FakeRewardResolver<ads::IExtraCardRewardResolver>;

// The video-ad state and token requests as the backend received them; the
// state answer is scripted, the token names the cycle and video.
class ExtraCard : public CardAdsTest {
protected:
    void SetUp() override {
        CardAdsTest::SetUp();
        backend->On<user::GetVideoAdsStateRequest>(
            [this](const user::GetVideoAdsStateRequest& request, CorvaTest::BackendExchange& exchange) {
                user::GetVideoAdsStateResponse answer;
                {
                    // One lock covers both the recording and the copy of the scripted state, and
                    // it is released before the reply goes out.
                    std::lock_guard lock(mutex);
                    stateRequests.push_back(request);
                    *answer.mutable_success()->mutable_state() = state;
                }
                exchange.Reply(answer);
            });
        backend->On<user::GetVideoAdsTokenRequest>(
            [this](const user::GetVideoAdsTokenRequest& request, CorvaTest::BackendExchange& exchange) {
                {
                    std::lock_guard lock(mutex);
                    tokenRequests.push_back(request);
                }
                user::GetVideoAdsTokenResponse answer;
                // Cycle 7 and video 2 give "extra-7-2", so a test can read from the token alone
                // which state it was asked for.
                answer.mutable_success()->set_token("extra-" + std::to_string(request.cycle_epoch()) + "-" +
                                                    std::to_string(request.video_index()));
                exchange.Reply(answer);
            });
        Connect();
        networkManager = std::make_unique<ads::VideoAdsNetworkManager>(*comm);
        // The cast binds the fake under its interface's pointer type; the binding is in place
        // before the manager is built from the resolver.
        container.Bind<ads::IExtraCardRewardResolver>().FromInstance(
            static_cast<ads::IExtraCardRewardResolver*>(&rewards));
        manager = std::make_unique<ads::ExtraCardAdsManager>(
            resolver, *networkManager, *provider, std::make_unique<ads::ExtraCardAdsListener>(&errors));
        // Set before Initialize so that no token update can go uncounted.
        manager->TokenResolver().OnTokenUpdate = [this] { ++tokenUpdates; };
        manager->Initialize();
    }

    void TearDown() override {
        // The manager was built on references to the network manager and the provider, so it goes
        // first, and the base fixture's teardown comes last.
        manager.reset();
        networkManager.reset();
        CardAdsTest::TearDown();
    }

    // Changes only the answers to later state requests; one already answered keeps the state it
    // was given.
    void SetState(const user::ThirdPartyVideoAdsState& next) {
        std::lock_guard lock(mutex);
        state = next;
    }
    // Asks for the state and waits for its token.
    void LoadStateAndToken() {
        // Counted before the request, because the token may arrive while Await still runs; a count
        // taken afterwards would wait for an update that had already happened. Use this only with
        // a state that yields a token: a depleted one would run into the timeout.
        const int before = tokenUpdates;
        Await(manager->StateResolver().SendGetCyclicVideoAdsStateRequest());
        ASSERT_TRUE(Pump([&] { return tokenUpdates > before; }));
    }

    std::mutex mutex;
    // Ready(7) stands for cycle 7 at video 0, hence the token "extra-7-0" in the tests that set no
    // state.
    user::ThirdPartyVideoAdsState state = Ready(7);
    std::vector<user::GetVideoAdsStateRequest> stateRequests;
    std::vector<user::GetVideoAdsTokenRequest> tokenRequests;
    FakeExtraCardRewardResolver rewards;
    std::unique_ptr<ads::VideoAdsNetworkManager> networkManager;
    std::unique_ptr<ads::ExtraCardAdsManager> manager;
    int tokenUpdates = 0;
};

TEST_F(ExtraCard, TheRequestsCarryTheExtraCardActionAndTheShowItsName) {
    // Both numbers differ from zero and from each other, so a swapped or unset field would show in
    // the token request.
    SetState(Progressing(7, 2));
    LoadStateAndToken();
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(stateRequests.size(), 1u);
        EXPECT_EQ(stateRequests[0].custom_action_id(), "extra_card_video_ads");
        EXPECT_EQ(static_cast<int>(stateRequests[0].action_type()), 1);
        ASSERT_EQ(tokenRequests.size(), 1u);
        EXPECT_EQ(tokenRequests[0].custom_action_id(), "extra_card_video_ads");
        EXPECT_EQ(static_cast<int>(tokenRequests[0].action_type()), 1);
        EXPECT_EQ(tokenRequests[0].cycle_epoch(), 7u);
        EXPECT_EQ(tokenRequests[0].video_index(), 2u);
    }
    EXPECT_EQ(rewards.progressionUpdates, 1);
    WatchVideo(*manager, manager->TokenResolver().CustomParametersWithToken());
    EXPECT_EQ(sdk.CountOf("SetRewardedVideoServerParameters(token_data=extra-7-2)"), 1);
    // Without this flag the loop would pass silently if no press_button event had been recorded.
    bool pressed = false;
    for (const FunnelEvent& event : funnel) {
        if (event.Step() == "press_button") {
            pressed = true;
            EXPECT_EQ(event.Text("placement_name"), "placementExtraCard");
        }
    }
    EXPECT_TRUE(pressed);
}

TEST_F(ExtraCard, TheRewardIsAskedInTheSameCallAsTheSdkCallback) {
    LoadStateAndToken();
    WatchVideo(*manager, manager->TokenResolver().CustomParametersWithToken());
    // No Pump stands between the watch and this check, so a reward asked for in a later frame
    // would fail it.
    EXPECT_EQ(rewards.asked, Strings{"extra-7-0"});
    EXPECT_EQ(rewards.waits, 0);
}

TEST_F(ExtraCard, ASecondRewardIsAskedForAfterANewState) {
    LoadStateAndToken();
    WatchVideo(*manager, manager->TokenResolver().CustomParametersWithToken());
    rewards.Collected(Progressing(7, 1));
    EXPECT_EQ(callbacks.finished, 1);
    // The first update came from the initial load, the second from the state handed over with the
    // reward.
    ASSERT_TRUE(Pump([&] { return tokenUpdates == 2; }));
    // The reward's state cleared the mark and brought the next token.
    WatchVideo(*manager, manager->TokenResolver().CustomParametersWithToken());
    EXPECT_EQ(rewards.asked, (Strings{"extra-7-0", "extra-7-1"}));
    // A depleted state asks no token and leaves the mark.
    rewards.Collected(Depleted(7, 2));
    // Noted after the depleted state was delivered, so the comparison below covers the following
    // watch alone. That watch asks for nothing because the second reward's mark still stands.
    const int updates = rewards.progressionUpdates;
    WatchVideo(*manager, manager->TokenResolver().CustomParametersWithToken());
    EXPECT_EQ(rewards.asked.size(), 2u);
    EXPECT_EQ(rewards.progressionUpdates, updates);
    // No state with the reward: the state is asked for again.
    const std::size_t asks = stateRequests.size();
    rewards.Collected(std::nullopt);
    ASSERT_TRUE(Pump([&] {
        std::lock_guard lock(mutex);
        return stateRequests.size() == asks + 1;
    }));
}

}  // namespace
}  // namespace AdsTest
