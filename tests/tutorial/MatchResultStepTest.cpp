/*
 * Checks the tutorial step that keeps the match result screen from going back to the main menu by
 * itself. The fixture puts fake services into the game's window manager, opens the result window
 * on top of the stack and offers a host node on which a step's routine can run as a coroutine. The
 * test then watches three things around one run of the step: the window's automatic return, the
 * buttons that react, and the requests that reach the scripted match. The window must be open
 * before the step starts, since the step works on the window it finds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ViewsFixture.h"
#include "characters/BotStatsGenerator.h"
#include "match/driver/MatchSeams.h"
#include "platform/engine/GameObject.h"
#include "platform/routines/Coroutine.h"
#include "services/UserProfileData.h"
#include "services/WalletHistoryManager.h"
#include "support/FakeHudServices.h"
#include "support/FakeMatchResultSeams.h"
#include "support/GameWindowHarness.h"
#include "tutorial/special/SpecialSteps.h"
#include "windows/match/MatchResultWindow.h"
#include "windows/match/MenuAndResultTemplates.h"
#include "windowscore/BackButtonHandler.h"
#include "windowscore/Window.h"

namespace {

using Corvalis::UI::MatchResultOutcome;
using Corvalis::UI::MatchResultWindow;
using Corvalis::UI::Window;
namespace T = Corvalis::Tutorial;

class LocalProfile final : public Corvalis::Match::IPlayerProfileManager {
public:
    Corvalis::Services::LocalPlayerProfileData& PlayerProfile() override { return profile; }
    Corvalis::Services::LocalPlayerProfileData profile;
};

class StepHost final : public Platform::Component {};

// The match result window of a won match in the game's window manager over
// a scripted match, as the first results screen shows it.
class ResultBlockStep : public ViewsTest::ViewsTest {
protected:
    ResultBlockStep() {
        Platform::GameObject::Create("History")->AddComponent<Corvalis::Services::WalletHistoryManager>();
        ui.Container().Bind<Corvalis::UI::IResultLevelUp>().FromInstance(&levelUp);
        ui.Container().Bind<Corvalis::Match::IPlayerProfileManager>().FromInstance(&profiles);
        Corvalis::UI::MenuAndResultTemplates::Register();
        ui.RegisterEntries();
        ui.Initialize();
        Platform::GameObject::Create("BackButtonHandler")
            ->AddComponent<Corvalis::UI::BackButtonHandler>()
            ->Construct(nullptr);
        match.random = &random;
        match.Install();
        match.outcome = MatchResultOutcome{0, {2, 1}};
        const auto tiers = Corvalis::Characters::TierUtils::GetOrderedTiersInfo();
        // With an empty tier table the match keeps its default tier, because front() on an empty
        // container is undefined.
        if (!tiers.empty()) match.tier = tiers.front();
        host = Platform::GameObject::Create("Host")->AddComponent<StepHost>();
    }

    MatchResultWindow* Open() {
        auto request =
            Window::ReplaceTopAsyncWithParameters<MatchResultWindow>([](MatchResultWindow* window) {
                // A null window skips the setup but the task still completes, so the request can
                // settle and the caller's null check reports the failure.
                if (window != nullptr) window->Setup({});
                return Platform::Task<void>::CompletedTask();
            });
        EXPECT_TRUE(ui.Settle(request));
        return ui.Manager().GetInstanceFromType<MatchResultWindow>();
    }
    // The flags stand in the order home, coins, gems, rematch, so {true, false, false, false}
    // means that home alone reacts.
    static std::vector<bool> Buttons(const MatchResultWindow& window) {
        return {window.homeButton->Interactable(), window.coinsButton->Interactable(),
                window.gemsButton->Interactable(), window.rematchButton->Interactable()};
    }

    CorvaTest::FakeLocalization localization{{}};
    CorvaTest::FakeResultMatch match;
    CorvaTest::FakeRematchRandom random;
    CorvaTest::FakeResultLevelUp levelUp;
    LocalProfile profiles;
    // Members are destroyed in reverse order, so the harness declared here goes before the fakes
    // above, whose addresses the constructor bound into its container.
    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
    StepHost* host = nullptr;
};

TEST_F(ResultBlockStep, AfterTheStepTheResultWindowStaysAndOnlyHomeReacts) {
    MatchResultWindow* window = Open();
    ASSERT_NE(window, nullptr);
    // The return has to be running beforehand, or finding it stopped afterwards would prove
    // nothing about the step.
    ASSERT_TRUE(window->IsAutomaticReturnRunning());
    T::BlockAutoGoToMainMenuFTUEStep step;
    step.info = std::make_unique<T::MenuOverlayFTUEInfo>();
    Platform::Coroutine run = host->StartCoroutine(step.ExecuteRoutine());
    Frames(1);
    EXPECT_TRUE(run.IsDone()) << "the step ends after one frame";
    EXPECT_FALSE(window->IsAutomaticReturnRunning());
    EXPECT_EQ(Buttons(*window), (std::vector<bool>{true, false, false, false}));
    // These extra frames give a countdown that had survived the step time to fire and leave a
    // request behind.
    Frames(1500);
    EXPECT_TRUE(match.requests.empty()) << "no return to the main menu";
    EXPECT_TRUE(Window::MatchResult()->IsOpen());
    EXPECT_EQ(Buttons(*window), (std::vector<bool>{true, false, false, false}));
}

}  // namespace
