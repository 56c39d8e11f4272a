#pragma once

#include <cstdint>
#include <memory>

#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "windows/match/SetBreakSeams.h"
#include "windowscore/IOnWindowEnterTriggerEvent.h"

namespace Platform {
class Animator;
class Button;
class TextComponentBase;
}  // namespace Platform

namespace Corvalis::Characters {
class CharacterView;
class IProductCatalogue;
}  // namespace Corvalis::Characters

namespace Corvalis::UI {

class SetBreakCard;

// The window over the pause between two sets (registry entry SetBreak): the
// snack and drink cards, both players' characters, the break's whole seconds
// left and the ready button. Ready publishes SetReadyPressed for the local
// player; each player's ready (the bot's too) runs its template action. When
// the break ends the outro plays and the timer stops (the match window takes
// the window's place); a match that ends during the break closes it. The
// back key does nothing here.
//
// The consumables, the product pictures and the match come from the
// container (an ISetBreakConsumables, else the ConsumableService over it;
// an ISetBreakMatch, else the match driver in use). A window entered again
// turns its own component (the timer) on again. Main thread.
class SetBreakWindow final : public Orvex::UI::UICanvasBasedUIComponent,
                             public IOnWindowEnterTriggerEvent,
                             public Platform::IInjectable {
public:
    static constexpr const char* OutroTrigger = "triggerOutro";

    Platform::Handle<SetBreakCard> SnackCard;
    Platform::Handle<SetBreakCard> DrinkCard;
    Platform::Handle<Platform::Button> readyButton;
    Platform::Handle<Platform::Animator> animator;
    Platform::Handle<Platform::TextComponentBase> timer;
    Platform::Handle<Characters::CharacterView> localPlayerCharacterView;
    Platform::Handle<Characters::CharacterView> opponentCharacterView;
    // The template's reactions to each side's ready.
    Platform::EventSource<> OnPlayerReady;
    Platform::EventSource<> OnOpponentReady;

    void Inject(Platform::DiContainer& container) override;

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override { return true; }

    // The whole seconds last written to the timer.
    [[nodiscard]] std::int32_t RemainingTime() const noexcept { return remainingTime; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnPhaseChanged(bool previousWasSetBreak, bool currentIsSetBreak);
    void OnReadyClicked();
    void OnSetReadyPressed(std::int32_t playerId);
    // Drops the listeners taken when the window entered.
    void Unsubscribe();
    [[nodiscard]] ISetBreakMatch& MatchSource();

    ISetBreakConsumables* consumables = nullptr;
    std::unique_ptr<ISetBreakConsumables> ownConsumables;
    ISetBreakMatch* match = nullptr;
    DriverSetBreakMatch driverMatch;
    Characters::IProductCatalogue* productCatalogue = nullptr;

    std::int32_t remainingTime = 0;
    Platform::Subscription readyClick;
    Platform::Subscription readyPressed;
    Platform::Subscription matchEnded;
    Platform::Subscription phaseChanged;
};

}  // namespace Corvalis::UI
