#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/events/EventRecords.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"
#include "platform/routines/Coroutine.h"
#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "windows/match/MatchResultSeams.h"
#include "windowscore/IOnWindowEnterTriggerEvent.h"

namespace Platform {
class Button;
class GameObject;
class TextComponentBase;
namespace Graphics {
class ParticleSystem;
}
}  // namespace Platform
namespace Orvex::Framework::Routines {
class Routine;
}
namespace Corvalis::Match {
class IPlayerProfileManager;
class MatchResultsGachaPanel;
class ResultWindowAvatarController;
class SpeechBubble;
}  // namespace Corvalis::Match

namespace Corvalis::UI {

// One player's line of the result: whether it is the local player, whether
// it won and the sets it won.
struct PlayerResultUIInfo {
    bool IsLocalPlayer = false;
    bool IsWinner = false;
    std::int32_t Score = 0;
};

// The window that closes a bot match played to its end (registry entry
// MatchResult): the winner, the sets of each side (the local player's
// first), the experience and prize-road points, the coins won, the card
// pack awarded, a deferred level-up, a rematch and the way home; without an
// action it returns to the main menu after backToMainMenuTimeoutSeconds.
//
// A pending level-up keeps every button off on entry; 4.5 s later the
// level-up window opens, 0.5 s after that the buttons come on, and the
// automatic return starts (with a second Windows.OnWindowEnter) once the
// level-up window has closed. The rematch asks the opponent after a random
// 0.5 to 3 s behind the loading window: accepted (a draw below the chance)
// lowers the chance by 0.1 down to 0 and goes to matchmaking; declined
// resets it to 0.35, turns the rematch off for this window, shows the
// declined bubble for 5 s and restarts the automatic return. The match
// settings' chance follows the tuning parameter's change notification while
// a result window exists. The rematch and level-up routines run on the
// shared runner and end when the window is gone.
//
// The match and the flow, and the level-up, come from the seams
// (MatchResultServices; an IResultLevelUp bound in the container, else the
// LevelUpManager bound there) and the local profile from the profile
// manager (the container's, else the match services'). Main thread.
class MatchResultWindow final : public Orvex::UI::UICanvasBasedUIComponent,
                                public IOnWindowEnterTriggerEvent,
                                public Platform::IInjectable {
public:
    static constexpr float levelUpCheckDelayDuration = 4.5f;
    static constexpr float levelUpButtonsDelaySeconds = 0.5f;
    static constexpr float rematchDeclinedBubbleSeconds = 5;
    static constexpr float rematchChanceStep = 0.1f;
    static constexpr float rematchChanceAfterDecline = 0.35f;
    static constexpr const char* CelebrateFlag = "Celebrate";

    Platform::Handle<Match::ResultWindowAvatarController> localAvatar;
    Platform::Handle<Match::ResultWindowAvatarController> opponentAvatar;
    Platform::Handle<Platform::TextComponentBase> scoreText;
    Platform::Handle<Platform::TextComponentBase> xpText;
    Platform::Handle<Platform::TextComponentBase> tierName;
    Platform::Handle<Platform::TextComponentBase> prizeRoadPointsText;
    Platform::Handle<Platform::TextComponentBase> coinText;
    Platform::Handle<Platform::GameObject> prizeRoadPointsPanel;
    Platform::Handle<Platform::Graphics::ParticleSystem> localPlayerConfetti;
    Platform::Handle<Platform::Graphics::ParticleSystem> opponentPlayerConfetti;
    Platform::Handle<Platform::Button> rematchButton;
    Platform::Handle<Platform::Button> homeButton;
    Platform::Handle<Platform::Button> coinsButton;
    Platform::Handle<Platform::Button> gemsButton;
    Platform::Handle<Match::MatchResultsGachaPanel> matchResultsGachaPanel;
    Platform::Handle<Match::SpeechBubble> rematchDeclinedBubble;
    float backToMainMenuTimeoutSeconds = 20;

    // Read by the results' experience and coin flights: each plays only while false.
    bool HasPlayedXPAnimations = false;
    bool HasPlayedCurrencyAnimations = false;

    void Inject(Platform::DiContainer& container) override;
    void Construct(IResultLevelUp* levelUpManager, Match::IPlayerProfileManager* playerProfileManager);

    // Before the window enters: the rows from the match's last state, the
    // reward's experience, points and pack.
    void Setup(const Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent& event);

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;
    // Always true: presses the home button's action while the button is
    // active and enabled, interactable or not.
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override;

    [[nodiscard]] bool IsLocalPlayerWinner() const;
    // Stops the automatic return for good and turns rematch, coins and gems off.
    void BlockLeavingMenu();
    void OnRematchButtonClicked();

    [[nodiscard]] const std::array<PlayerResultUIInfo, 2>& PlayerResultUIInfos() const noexcept {
        return playerResultUIInfos;
    }
    [[nodiscard]] bool IsAutomaticReturnRunning() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateUIWith(std::uint32_t xp, std::uint32_t points, const std::array<PlayerResultUIInfo, 2>& rows);
    void SetCelebrations();
    void SetButtonsInteractable(bool interactable);
    void SetUpMatchButtons();
    void StartAutomaticReturn(bool afterLevelUp);
    void StopAutomaticReturn();
    [[nodiscard]] static Platform::Enumerator DelayedLevelUpCheck(Platform::Handle<MatchResultWindow> self);
    [[nodiscard]] static Platform::Enumerator BackToMainMenu(Platform::Handle<MatchResultWindow> self);
    [[nodiscard]] static Platform::Enumerator RematchRoutine(Platform::Handle<MatchResultWindow> self);
    void OnRematchAnswered(bool accepted);
    [[nodiscard]] Match::ResultWindowAvatarController* AvatarOf(const PlayerResultUIInfo& row) const;
    [[nodiscard]] std::uint32_t LocalLevel() const;

    IResultLevelUp* levelUp = nullptr;
    std::unique_ptr<IResultLevelUp> ownLevelUp;
    Match::IPlayerProfileManager* profileManager = nullptr;

    std::array<PlayerResultUIInfo, 2> playerResultUIInfos{};
    std::uint32_t xpGain = 0;
    std::uint32_t prizeRoadPoints = 0;
    bool isFirstTimeEntering = false;
    bool wasRematchAvailable = false;
    bool blockAutoToGoMainMenu = false;
    std::shared_ptr<Orvex::Framework::Routines::Routine> delayedLevelUpCheck;
    std::shared_ptr<Orvex::Framework::Routines::Routine> rematchRoutine;
    Platform::Coroutine backToMainMenuRoutine;
    Platform::Subscription rematchClick;
    Platform::Subscription rematchChanceFollower;
};

}  // namespace Corvalis::UI
