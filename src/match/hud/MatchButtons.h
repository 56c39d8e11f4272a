#pragma once

#include <cstdint>
#include <vector>

#include "match/driver/PlayerInputController.h"
#include "platform/engine/Object.h"
#include "ui/widgets/BindActionToButton.h"

class GameState;
namespace Platform {
class Image;
}
namespace Platform::Graphics {
class EffectsPlayer;
}
namespace AbilitySystem {
class AbilityState;
}

namespace Corvalis::Match {

class SpeechBubble;

// A movement button: held while the pointer is over it, so a finger sliding
// from one movement button onto the other lets go of the first direction
// and presses the second. It tints its own images (imagesToColor) instead of
// the canvas renderers, and shows the speed ability of playerId while that
// ability is on (speedAbilityFeedback, may be empty). The match event
// subscriptions live from Start to destruction. Main thread.
class AMovementButton : public Orvex::UI::BindActionToButton {
public:
    std::int32_t playerId = 0;
    Platform::Handle<Platform::Graphics::EffectsPlayer> speedAbilityFeedback;
    std::vector<Platform::Handle<Platform::Image>> imagesToColor;

    [[nodiscard]] bool Continuous() const override { return true; }
    void SetChildImagesColor(const Platform::Graphics::Color& color) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The scene's input controller, taken when the button was created (the
    // current one when there was none then); may be null.
    [[nodiscard]] PlayerInputController* Controller() const;

private:
    void OnSpeedAbility(const AbilitySystem::AbilityState* state, bool enabled);

    Platform::Handle<PlayerInputController> inputController;
    bool subscribed = false;
};

class LeftButton final : public AMovementButton {
public:
    void OnEnter() override;
    void OnExit() override;
};

class RightButton final : public AMovementButton {
public:
    void OnEnter() override;
    void OnExit() override;
};

// The ability button: buffers its press like a shot button; the controller
// presses the ability. Its press condition is always player one's ability
// (the local player), whatever playerId is: not active, a charge left and a
// full bar. playerId picks whose ability events it follows. Subscriptions
// live from Start to destruction. Main thread.
class AbilityActionButton final : public AActionButton {
public:
    std::int32_t playerId = 0;
    Platform::Handle<Platform::Graphics::EffectsPlayer> abilityChargedFeedback;
    Platform::Handle<Platform::Graphics::EffectsPlayer> abilityEnabledFeedback;

    [[nodiscard]] bool HasPressCondition(const GameState& gameState) const override;
    void Press(PlayerInputController& controller) override { controller.PressAbility(); }

    // Interactable = the press condition on the current frame; with player
    // one's bar full and the ability not active, handled as a charge
    // completed with player one's ability state.
    void Refresh();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnCharged(const AbilitySystem::AbilityState& state);
    void OnEnabled(const AbilitySystem::AbilityState& state);
    void OnDisabled(const AbilitySystem::AbilityState& state);
    // SetInteractable from the press condition on the state the event's
    // ability state belongs to (player one's of the current frame).
    void UpdateInteractable();

    bool subscribed = false;
};

// The matchmaking window as its cancel button uses it.
class IMatchMakingWindow {
public:
    virtual ~IMatchMakingWindow() = default;
    // Runs the window's cancel routine and ends the driver's match at once,
    // without a win-streak update.
    virtual void ForceCancelMatchmaking() = 0;
};

// The player's cancel during matchmaking: the game manager's
// CancelStartMatch (the cancelled event, the player's cancel recorded),
// then the window's forced cancel. The window is borrowed (may be null).
class CancelMatchMakingOnClick final : public Orvex::UI::OnClickButton {
public:
    IMatchMakingWindow* matchMakingWindow = nullptr;
    void OnClick() override;
};

// Shows its speech bubble for ShowSeconds (held weakly, may be empty).
class ShowSpeechBubbleOnClick final : public Orvex::UI::OnClickButton {
public:
    static constexpr float ShowSeconds = 5;
    Platform::Handle<SpeechBubble> speechBubble;
    void OnClick() override;
};

}  // namespace Corvalis::Match
