#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ads/CardAdsFixture.h"
#include "app/states/startup/CardPackAdsLocator.h"
#include "monetization/ads/GachaAccelerationAdsManager.h"
#include "monetization/ads/VideoAdsNetworkManager.h"
#include "support/TestBackendAcceleration.h"

namespace AdsTest {
namespace {

namespace ads = Orvex::ZQAdsImplementation;

class NoSlotResolver final : public ads::GachaAccelerationRewardResolver {
public:
    using GachaAccelerationRewardResolver::GachaAccelerationRewardResolver;

protected:
    std::string HandleGachaAccelerationReward(const std::string&) override { return {}; }
};

// The card-pack screens' locator over the library's stack with every binding
// its managers resolve, on the loopback backend.
class CardPackAdsLocator : public CardAdsTest {
protected:
    void SetUp() override {
        CardAdsTest::SetUp();
        acceleration.Serve(*backend);
        videoNetwork = std::make_unique<ads::VideoAdsNetworkManager>(*comm);
        accelerationNetwork = std::make_unique<ads::GachaAccelerationNetworkManager>(comm);
        accelerationRewards = std::make_unique<NoSlotResolver>(comm, *accelerationNetwork);
        container.Bind<ads::VideoAdsNetworkManager>().FromInstance(videoNetwork.get());
        container.Bind<ads::IVideoAdsRewardResolver>().FromInstance(
            static_cast<ads::IVideoAdsRewardResolver*>(&videoRewards));
        container.Bind<ads::IExtraCardRewardResolver>().FromInstance(
            static_cast<ads::IExtraCardRewardResolver*>(&extraCardRewards));
        container.Bind<ads::GachaAccelerationRewardResolver>().FromInstance(
            static_cast<ads::GachaAccelerationRewardResolver*>(accelerationRewards.get()));
        container.Bind<ads::IAdConditionValidator>().FromInstance(&validator);
    }
    void TearDown() override {
        screens.reset();
        stack.reset();
        accelerationRewards.reset();
        CardAdsTest::TearDown();
    }

    CorvaTest::TestBackendAcceleration acceleration;
    std::unique_ptr<ads::VideoAdsNetworkManager> videoNetwork;
    std::unique_ptr<ads::GachaAccelerationNetworkManager> accelerationNetwork;
    FakeRewardResolver<ads::IVideoAdsRewardResolver> videoRewards;
    FakeRewardResolver<ads::IExtraCardRewardResolver> extraCardRewards;
    std::unique_ptr<NoSlotResolver> accelerationRewards;
    CorvaTest::FakeAdConditionValidator validator;
    std::unique_ptr<ads::AdsServiceLocator> stack = std::make_unique<ads::AdsServiceLocator>();
    std::unique_ptr<Corvalis::States::CardPackAdsLocator> screens =
        std::make_unique<Corvalis::States::CardPackAdsLocator>(*stack);
};

TEST_F(CardPackAdsLocator, TheScreensReachTheStacksManagersOnceItIsBuilt) {
    EXPECT_EQ(screens->GetGachaAccelerationAdsManagerOrNull(), nullptr);
    EXPECT_EQ(screens->GetExtraCardAdsManagerOrNull(), nullptr);
    stack->Initialize(resolver);
    Corvalis::UI::IExtraCardAdsManager* extraCard = screens->GetExtraCardAdsManagerOrNull();
    ASSERT_NE(extraCard, nullptr);
    EXPECT_EQ(screens->GetExtraCardAdsManagerOrNull(), extraCard);
    // Not initialised yet: nothing is preloaded.
    EXPECT_FALSE(extraCard->PreloadAd(nullptr));
    EXPECT_EQ(extraCard->CustomParametersWithToken(), (Corvalis::UI::AdCustomParameters{{"token_data", ""}}));
}

TEST_F(CardPackAdsLocator, TheAccelerationStateReachesTheScreensAsTheirState) {
    user::GetGachaAccelerationStateResponse depleted;
    auto* slot = depleted.mutable_success()->add_slots_state();
    slot->set_slot_index(2);
    *slot->mutable_acceleration_state() = Depleted(3, 4);
    acceleration.SetState(depleted);
    Connect();
    stack->Initialize(resolver);
    stack->GetAdManagerOrNull<ads::GachaAccelerationAdsManager>()->Initialize();
    Corvalis::UI::IGachaAccelerationAdsManager* manager = screens->GetGachaAccelerationAdsManagerOrNull();
    ASSERT_NE(manager, nullptr);
    Corvalis::UI::IGachaAccelerationVideoAdsStateResolver& state = manager->StateResolver();
    EXPECT_FALSE(state.CurrentProgressionState().has_value());
    std::optional<bool> heardDepleted;
    auto subscription = state.SubscribeAdsStateUpdated(
        [&](bool success, const std::optional<Corvalis::UI::ProgressiveAdsState>& current) {
            ASSERT_TRUE(success);
            ASSERT_TRUE(current.has_value());
            heardDepleted = current->IsCycleDepleted;
        });
    Await(state.SendGetCyclicVideoAdsStateRequest());
    EXPECT_EQ(heardDepleted, std::optional<bool>(true));
    EXPECT_EQ(state.CurrentSlotIndex(), 2u);
    ASSERT_TRUE(state.CurrentProgressionState().has_value());
    EXPECT_TRUE(state.CurrentProgressionState()->IsCycleDepleted);
}

}  // namespace
}  // namespace AdsTest
