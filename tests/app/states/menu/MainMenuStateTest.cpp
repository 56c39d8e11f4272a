/*
 * Drives a state machine through the main menu and tier selector states and checks what entering
 * them does to windows, ads and the store. A dependency container builds the states from bindings
 * that point at fakes; the window and ad fakes write into one shared log, so a test can compare
 * the order of calls as well as their number. Tests call Initialize once, then alternate
 * TransitionTo with frame stepping, because a transition needs frames to complete. A window put on
 * hold keeps its opening pending until Release.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "app/states/menu/MainMenuState.h"
#include "app/states/menu/TierSelectorState.h"
#include "core/states/ZQStatesManager.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "support/FakeInAppPurchasesService.h"
#include "tables/KillSwitchChecker.h"

using Corvalis::States::GameWindow;
using Corvalis::States::MainMenuState;
using Corvalis::States::TierSelectorState;
using Orvex::StatesManager::ZQStatesManager;

namespace {

// The two states made by the container of a state machine, over the seams'
// fakes and the store fake; the main menu is the initial state.
class MenuStates : public MenuTest::MenuTest {
protected:
    // The profiles and seams bound here are members of the base fixture, which are destroyed after
    // this class's own members, so they outlive the container that points at them.
    MenuStates() {
        manager = Platform::GameObject::Create("States")->AddComponent<ZQStatesManager>();
        container.Bind<ZQStatesManager>().FromInstance(manager);
        container.Bind<Corvalis::Match::IPlayerProfileManager>().FromInstance(&profiles);
        container.Bind<Corvalis::States::IAdPreloader>().FromInstance(&seams.ads);
        container.Bind<Corvalis::States::IGameWindows>().FromInstance(&seams.windows);
        container.Bind<Orvex::InAppPurchasing::IInAppPurchasesService>().FromInstance(&store);
        setup.RegisterState<MainMenuState>(true);
        setup.RegisterState<TierSelectorState>();
        // Starts as shown, so that finding it false later proves that the main menu state hid it.
        seams.windows.loadingShown = true;
    }
    // Compares the type alone and says nothing about whether the enter step has finished; tests
    // that need that also wait for Idle.
    [[nodiscard]] bool Active(const std::type_info& type) const {
        return manager->ActiveStateType() == Orvex::StatesManager::StateType(type);
    }

    Platform::DiContainer container;
    Orvex::StatesManager::ZQStatesContainerManagerSetup setup{container};
    Orvex::StatesManager::ZQStatesContainerInstantiator instantiator{container};
    ZQStatesManager* manager = nullptr;
    CorvaTest::FakeInAppPurchasesService store;
};

TEST_F(MenuStates, MainMenuWindowOpensThenTheLoadingHidesThenAdsAndStoreAreRefreshed) {
    // The rows depend on their order: the first initialises the machine, the second enters again
    // on the same one, and the preload counter adds up over both (0, then 1).
    const struct {
        std::uint32_t level;
        int rewardedVideoPreloads;  // progressive ads are on from level 3
    } cases[] = {{2, 0}, {3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The lambda refers to a local of this test, so the fixture's TearDown has to remove it
        // again.
        Corvalis::Configuration::KillSwitchChecker::SetPlayerLevelSource([&] { return c.level; });
        if (c.level == 2) {
            seams.windows.hold = {GameWindow::MainMenu};
            manager->Initialize(&instantiator, &setup);
            Frames(5);
            // Five frames with the window held give one log entry: hiding the loading and
            // preloading ads both come after the opening.
            EXPECT_EQ(seams.log.entries, std::vector<std::string>{"windows.ReplaceTop MainMenu"});
            EXPECT_TRUE(seams.windows.loadingShown) << "the loading waits for the main menu window";
            EXPECT_EQ(store.forceUpdates, 0);
            // Clearing the hold as well as releasing keeps the second row's opening of the same
            // window from waiting.
            seams.windows.hold.clear();
            seams.windows.Release();
        } else {
            // Back from another state: the same object enters again.
            seams.log.Clear();
            manager->TransitionTo<TierSelectorState>();
            ASSERT_TRUE(FramesUntil([&] { return Active(typeid(TierSelectorState)); }, 10));
            // Drops the tier selector's own window call, so the comparison below sees just the
            // return to the main menu.
            seams.log.Clear();
            manager->TransitionTo<MainMenuState>();
        }
        ASSERT_TRUE(FramesUntil(
            [&] {
                return Active(typeid(MainMenuState)) &&
                       manager->InternalState() == ZQStatesManager::InternalStates::Idle;
            },
            10));
        std::vector<std::string> expected = {"windows.ReplaceTop MainMenu", "windows.HideLoading"};
        if (c.rewardedVideoPreloads > 0) expected.push_back("ads.PreloadProgressiveRewardedVideo");
        EXPECT_EQ(seams.log.entries, expected);
        EXPECT_EQ(seams.ads.rewardedVideoPreloads, c.rewardedVideoPreloads);
        EXPECT_EQ(seams.ads.interstitialPreloads, 0);
        EXPECT_FALSE(seams.windows.loadingShown);
        // One forced store update per entry; the counter is not reset between the rows.
        EXPECT_EQ(store.forceUpdates, c.level == 2 ? 1 : 2);
        EXPECT_EQ(seams.windows.Top(CorvaTest::FakeGameWindows::Layer::Main), GameWindow::MainMenu);
    }
}

TEST_F(MenuStates, TierSelectorEntryCompletesWithoutWaitingForItsWindow) {
    manager->Initialize(&instantiator, &setup);
    ASSERT_TRUE(FramesUntil([&] { return Active(typeid(MainMenuState)); }, 10));
    seams.windows.hold = {GameWindow::TierSelector};
    manager->TransitionTo<TierSelectorState>();
    ASSERT_TRUE(FramesUntil(
        [&] {
            return Active(typeid(TierSelectorState)) &&
                   manager->InternalState() == ZQStatesManager::InternalStates::Idle;
        },
        10));
    // The machine is already idle while one opening is pending, which proves that the enter step
    // did not wait for it.
    EXPECT_EQ(seams.windows.HeldCount(), 1u) << "the window is still on its way";
    EXPECT_EQ(seams.log.entries.back(), "windows.ReplaceTop TierSelector");
    seams.windows.Release();
    EXPECT_EQ(seams.windows.Top(CorvaTest::FakeGameWindows::Layer::Main), GameWindow::TierSelector);
}

}  // namespace
