/*
 * Checks that the card-pack screens' locator hands out managers from the ad stack it was built
 * over, and that a backend acceleration state arrives there in the screens' own type. Both
 * locators exist from construction, but the managers can be reached only after a test calls
 * Initialize on the stack. The second test follows one served state from the loopback backend
 * through the request to the subscriber and the getters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ads/CardAdsFixture.h"
#include "app/states/startup/CardPackAdsLocator.h"
#include "monetization/ads/GachaAccelerationAdsManager.h"
#include "support/TestBackendAcceleration.h"

namespace AdsTest {
namespace {

namespace ads = Orvex::ZQAdsImplementation;

// The card-pack screens' locator over the library's stack with every binding
// its managers resolve, on the loopback backend.
class CardPackAdsLocator : public FullAdsStackTest {
protected:
    void SetUp() override {
        FullAdsStackTest::SetUp();
        acceleration.Serve(*backend);
    }
    void TearDown() override {
        // Released in reverse order of construction, since screens was built from *stack.
        screens.reset();
        stack.reset();
        FullAdsStackTest::TearDown();
    }

    CorvaTest::TestBackendAcceleration acceleration;
    // Must stay declared before screens, whose initializer dereferences it.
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
    // A repeated call must return the same object.
    EXPECT_EQ(screens->GetExtraCardAdsManagerOrNull(), extraCard);
    // Not initialised yet: nothing is preloaded.
    EXPECT_FALSE(extraCard->PreloadAd(nullptr));
    EXPECT_EQ(extraCard->CustomParametersWithToken(), (Corvalis::UI::AdCustomParameters{{"token_data", ""}}));
}

TEST_F(CardPackAdsLocator, TheAccelerationStateReachesTheScreensAsTheirState) {
    user::GetGachaAccelerationStateResponse depleted;
    auto* slot = depleted.mutable_success()->add_slots_state();
    // The only slot sits at position 0 but carries index 2, so reading the position instead of the
    // index would fail the check below.
    slot->set_slot_index(2);
    *slot->mutable_acceleration_state() = Depleted(3, 4);
    acceleration.SetState(depleted);
    Connect();
    stack->Initialize(resolver);
    stack->GetAdManagerOrNull<ads::GachaAccelerationAdsManager>()->Initialize();
    Corvalis::UI::IGachaAccelerationAdsManager* manager = screens->GetGachaAccelerationAdsManagerOrNull();
    ASSERT_NE(manager, nullptr);
    Corvalis::UI::IGachaAccelerationVideoAdsStateResolver& state = manager->StateResolver();
    // Connecting and initialising alone give no state; it appears after the request.
    EXPECT_FALSE(state.CurrentProgressionState().has_value());
    // Empty means the callback never got past its assertions, which differs from hearing false.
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
