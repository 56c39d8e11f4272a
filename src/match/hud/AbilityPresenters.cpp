/*
 * Shows a player's ability in the HUD: a progress bar with a state text, a charge count and an
 * icon. The bar and the charge count draw once in Start from the current frame and then follow
 * match events until they are destroyed, while the icon is set once in Start. They only read the
 * simulation, reached through the current match driver; without one, they subscribe to nothing and
 * leave their widgets as they are.
 */
#include "match/hud/AbilityPresenters.h"

#include <memory>
#include <string>

#include "core/localization/LocalizationService.h"
#include "match/hud/ProgressBar.h"
#include "platform/animation/Animator.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "simulation/abilities/AbilityData.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/PlayerState.h"

namespace Corvalis::Match {

namespace {

namespace Events = ::Events::Game::GameEvents;
using Driver = Simulation::IMatchDriver;

// The player's ability state in the current frame; null without a history.
const AbilitySystem::AbilityState* CurrentAbility(std::int32_t playerId) {
    // The result is a plain pointer into the game state's ability, so callers use it at once and
    // do not keep it. It is also null when the player has no ability.
    const Driver* driver = Driver::Current();
    if (driver == nullptr || driver->StateManager() == nullptr) return nullptr;
    return GameStateExtensions::GetPlayerStateReadonly(driver->GetCurrentGameStateReadonly(), playerId)
        .AbilityState()
        .get();
}

void SwitchTo(const Platform::Handle<Platform::Animator>& animator, const char* state) {
    if (auto* a = animator.Get()) a->Play(state);
}

}  // namespace

// ---- ability bar ------------------------------------------------------------

void AbilityBarPresenter::Start() {
    // Start subscribes before the first draw. The events reach both players' presenters, so each
    // callback compares the player's id.
    if (Driver* driver = Driver::Current(); driver != nullptr && !subscribed) {
        subscribed = true;
        auto& events = driver->GameEvents();
        events.AddSubscriber<Events::AbilityChanged>(
            [this](const Events::AbilityChanged& event) {
                if (event.State != nullptr && event.State->PlayerId == playerId) {
                    // Strictly greater than zero: a change with a delta of zero does not count as
                    // an increase.
                    OnChanged(*event.State, event.Delta() > Orvex::Tornel::Physics::ZRFloat::Zero);
                }
            },
            this);
        events.AddSubscriber<Events::AbilityDisabled>(
            [this](const Events::AbilityDisabled& event) {
                if (event.AbilityState != nullptr && event.AbilityState->PlayerId == playerId) {
                    SwitchTo(animator, IdleState);
                    // Once the ability ends, the bar jumps to the event's progress instead of
                    // moving there, and the text is decided anew, since it depends on IsActive.
                    Refresh(*event.AbilityState);
                }
            },
            this);
    }
    Initialize();
}

void AbilityBarPresenter::OnDestroy() {
    if (!subscribed) return;
    // Cleared before the driver is looked up, so the component counts as unsubscribed even if the
    // driver no longer exists.
    subscribed = false;
    if (Driver* driver = Driver::Current()) {
        driver->GameEvents().RemoveSubscriber<Events::AbilityChanged>(this);
        driver->GameEvents().RemoveSubscriber<Events::AbilityDisabled>(this);
    }
}

void AbilityBarPresenter::SetMultiplier(const AbilitySystem::AbilityState& state) {
    if (auto* b = bar.Get()) {
        // Scales the bar's normalized progress for display: with the default multiplier of 0.1 and
        // a maximum of 1000, the factor is 100, so half progress reads as 50.
        b->TextMultiplier = displayValueMultiplier * static_cast<float>(state.BarState.Maximum().IntValue());
    }
}

void AbilityBarPresenter::Initialize() {
    const AbilitySystem::AbilityState* state = CurrentAbility(playerId);
    if (state == nullptr) return;
    // The multiplier is set before Refresh gives the bar its value, because Refresh does not set
    // it itself.
    SetMultiplier(*state);
    Refresh(*state);
}

void AbilityBarPresenter::Refresh(const AbilitySystem::AbilityState& state) {
    if (auto* b = bar.Get()) b->SetInstant(state.NormalizedProgress().ToFloat());
    if (auto* text = stateText.Get()) {
        // The message needs both conditions to fail: with 0 charges left it still stays away while
        // the last ability is running, and appears at a Refresh after it has ended.
        const bool quiet = state.NumberOfCharges > 0 || state.IsActive;
        text->SetText(quiet ? std::string()
                            : Orvex::Localization::LocalizationService::GetLocalizedText(NoChargesKey));
    }
}

void AbilityBarPresenter::OnChanged(const AbilitySystem::AbilityState& state, bool increased) {
    if (increased) SwitchTo(animator, PlusState);
    if (!state.IsActive && state.BarState.IsMaximum()) SwitchTo(animator, MinusState);
    SetMultiplier(state);
    // Moves to the new progress rather than jumping as Refresh does. The state text is not touched
    // here.
    if (auto* b = bar.Get()) b->MoveTo(state.NormalizedProgress().ToFloat());
}

// ---- charges ----------------------------------------------------------------

void AbilityChargesPresenter::Start() {
    if (Driver* driver = Driver::Current(); driver != nullptr && !subscribed) {
        subscribed = true;
        auto& events = driver->GameEvents();
        events.AddSubscriber<Events::AbilityEnabled>(
            [this](const Events::AbilityEnabled& event) {
                if (event.AbilityState != nullptr && event.AbilityState->PlayerId == playerId) Refresh();
            },
            this);
        // Not filtered by player: a phase change carries no count, so the callback simply reads
        // this player's charges again from the current frame.
        events.AddSubscriber<Events::PhaseChanged>([this](const Events::PhaseChanged&) { Refresh(); }, this);
    }
    Refresh();
}

void AbilityChargesPresenter::OnDestroy() {
    if (!subscribed) return;
    subscribed = false;
    if (Driver* driver = Driver::Current()) {
        driver->GameEvents().RemoveSubscriber<Events::AbilityEnabled>(this);
        driver->GameEvents().RemoveSubscriber<Events::PhaseChanged>(this);
    }
}

void AbilityChargesPresenter::Refresh() {
    const AbilitySystem::AbilityState* state = CurrentAbility(playerId);
    // Without an ability state the text keeps what it showed before.
    if (state == nullptr) return;
    if (auto* text = charges.Get()) text->SetText(std::to_string(state->NumberOfCharges));
}

// ---- icon -------------------------------------------------------------------

void AbilityIconPresenter::Awake() {
    // Taken in Awake so that the handle is filled by the time Start sets the sprite. Without an
    // image on this node, Start changes nothing.
    icon = Platform::Handle<Platform::Image>(GetComponent<Platform::Image>());
}

void AbilityIconPresenter::Start() {
    const Driver* driver = Driver::Current();
    if (driver == nullptr || driver->StateManager() == nullptr) return;
    // Reads the newest game state, where the other presenters read the current frame. Nothing is
    // subscribed, so the icon does not follow later changes.
    const GameState& newest = driver->GetLastGameStateReadonly();
    // Player 0 is PlayerOne; any other id selects PlayerTwo.
    const PlayerState& player = playerId != 0 ? newest.PlayerTwo : newest.PlayerOne;
    if (player.AbilityState() == nullptr) return;
    AbilitySystem::AbilityDataCollection* abilities = AbilitySystem::AbilityData::Values();
    auto* image = icon.Get();
    if (abilities == nullptr || image == nullptr) return;
    const AbilitySystem::AbilityData& ability = abilities->GetAbilityData(player.AbilityState()->AbilityId);
    image->SetSprite(std::make_shared<Platform::Sprite>(ability.Icon));
}

}  // namespace Corvalis::Match
