#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/hud/MatchButtons.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"
#include "platform/routines/Coroutine.h"
#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Image.h"
#include "platform/util/EventSource.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "windows/match/MatchMakingSeams.h"

namespace Platform {
class Animator;
class GameObject;
class Image;
class TextComponentBase;
}  // namespace Platform

namespace Orvex::StatesManager {
class ZQStatesManager;
}
namespace Orvex::UI {
class OnClickButton;
}
namespace Corvalis::Characters {
class CharacterView;
}
namespace Corvalis::Characters::UI {
class StatsCompareSlider;
}
namespace Corvalis::Match {
class IPlayerProfileManager;
class MatchmakingSkillInfo;
}  // namespace Corvalis::Match

namespace Corvalis::UI {

class CurrencyAnimator;
class ProfileDisplay;

// The window between the player's request for a match and its start
// (registry entry MatchMaking, a new instance for every matchmaking): the
// tier's title, both players' profiles, skills and characters; the search
// until the match driver reports the opponent (Match.OpponentFound), with a
// cancel button offered 0.5 to 1.5 s into the search to a player who has
// played before (not on a rematch) and hidden again when the driver no
// longer allows cancelling; then the opponent with the power and stats
// comparison, the coin flight and the prize count-up, the countdown
// "Match_starts_in" 3-2-1, the outro and, 1.25 s later, the match state.
//
// A cancel (the cancel button's ForceCancelMatchmaking, or a closing backend
// connection) stops the matchmaking routine, waits until the match scene is
// unloaded, shows the loading splash and closes the top of the
// WindowOverlay layer; the button's cancel also ends the driver's match at
// once. The back key never closes the window: it presses the cancel button
// while that is shown.
//
// The match comes from the container (an IMatchMakingMatch, else the match
// flow's managers), the next state from a MatchMakingNextState. Routines run
// on the window's object and stop with it. Main thread.
class MatchMakingWindow final : public Orvex::UI::UIFoundationComponent, public Match::IMatchMakingWindow {
public:
    static constexpr std::int32_t CountdownTime = 3;
    static constexpr float transitionToMatchDuration = 1.25f;
    static constexpr float CancelOfferMinDelay = 0.5f;
    static constexpr const char* PlayerMatchTrigger = "triggerPlayerMatch";
    static constexpr const char* OutroTrigger = "triggerOutro";

    // Template references (each may be empty: that part is skipped).
    Platform::Handle<Platform::Animator> animator;
    Platform::Handle<Orvex::UI::OnClickButton> backButton;
    Platform::Handle<CurrencyAnimator> currencyAnimator;
    Platform::Handle<ProfileDisplay> localPlayerProfileDisplay;
    Platform::Handle<ProfileDisplay> opponentProfileDisplay;
    Platform::Handle<Match::MatchmakingSkillInfo> localPlayerSkillInfo;
    Platform::Handle<Match::MatchmakingSkillInfo> opponentSkillInfo;
    Platform::Handle<Characters::CharacterView> localPlayerCharacterView;
    Platform::Handle<Characters::CharacterView> opponentCharacterView;
    Platform::Handle<Platform::TextComponentBase> matchStartCountdownText;
    Platform::Handle<Platform::TextComponentBase> prizeText;
    Platform::Handle<Platform::TextComponentBase> tournamentTitle;
    Platform::Handle<Platform::TextComponentBase> playerPower;
    Platform::Handle<Platform::TextComponentBase> opponentPower;
    Platform::Handle<Platform::GameObject> opponentPlayerAvatar;
    Platform::Handle<Platform::Image> playerPowerIcon;
    Platform::Handle<Platform::Image> opponentPowerIcon;
    Platform::SpritePtr morePowerIcon;
    Platform::SpritePtr lessPowerIcon;
    // Speed, jump, stamina, skill, force.
    std::vector<Platform::Handle<Characters::UI::StatsCompareSlider>> statsCompareSliders;
    Platform::Handle<Platform::GameObject> statsComparePanel;

    void Inject(Platform::DiContainer& container) override;
    // Both borrowed; each may be null.
    void Construct(Orvex::StatesManager::ZQStatesManager* statesManager,
                   Match::IPlayerProfileManager* playerProfileManager);

    // The cancel button's forced cancel: the cancel routine, then the
    // driver's match ended at once without a win-streak update.
    void ForceCancelMatchmaking() override;
    // Presses the cancel button while it is shown; always true.
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override;

    // Animation events of the window's template (also sent by name).
    void OnVSImpactFinishAnimation();
    void OnStartVSExitAnimation();
    void OnMatchmakingExitFinishAnimation();

    // Both powers as decimal texts; both icons hidden when the powers are
    // equal, else the more-power sprite on the stronger side.
    void ShowPowerComparison(float localPower, float opponentPower);

    // The prize's whole-number target and a running value moved toward it
    // by at most target × the frame's seconds per step (about one second in
    // all); Step answers the text to show and whether the count has ended.
    struct PrizeCountUp {
        std::int32_t Target = 0;
        float Value = 0;
        [[nodiscard]] bool Step(float deltaSeconds, std::string& text);
    };

    [[nodiscard]] bool AreClientsReady() const noexcept { return areClientsReady; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    bool ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) override;

private:
    [[nodiscard]] static Platform::Enumerator StartRoutine(Platform::Handle<MatchMakingWindow> window);
    [[nodiscard]] static Platform::Enumerator MatchMakingRoutine(Platform::Handle<MatchMakingWindow> window);
    [[nodiscard]] static Platform::Enumerator CancelRoutine(Platform::Handle<MatchMakingWindow> window);
    [[nodiscard]] static Platform::Enumerator PrizeCountUpRoutine(Platform::Handle<MatchMakingWindow> window,
                                                                  PrizeCountUp count);
    void Initialize();
    void OnOpponentFound();
    void StartPrizeCountUp();
    void StartCancelRoutine();
    [[nodiscard]] bool IsRematch() const;
    [[nodiscard]] IMatchMakingMatch& MatchSource() const;

    Match::IPlayerProfileManager* playerProfileManager = nullptr;
    Platform::Handle<Orvex::StatesManager::ZQStatesManager> statesManager;
    IMatchMakingMatch* match = nullptr;
    mutable DriverMatchMakingMatch driverMatch;
    std::optional<Orvex::StatesManager::StateType> nextState;

    bool areClientsReady = false;
    // One cancel routine per window.
    bool cancelling = false;
    Platform::Coroutine matchMakingRoutine;
    Platform::Subscription opponentFound;
    Platform::Subscription cancelExpired;
    Platform::Subscription connectionClosing;
};

}  // namespace Corvalis::UI
