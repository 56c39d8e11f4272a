/*
 * Keeps stamina bars in step with the match: a presenter reads the player's state once to set its
 * bar, then follows game events for value, colour and sound. The set-break drink silences that
 * presenter's listeners and moves the bar itself when the flying reward arrives. The comparison
 * initialises two presenters and sizes their holders in proportion to their maxima. Event
 * subscriptions last from enable to disable, with the component's address as the key for removal.
 */
#include "match/hud/StaminaPresenters.h"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioEvent.h"
#include "match/hud/ProgressBar.h"
#include "match/results/FlyingReward.h"
#include "match/view/AudioEvents.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Tween.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/stamina/StaminaEffects.h"
#include "simulation/stamina/StaminaState.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/PlayerState.h"

namespace Corvalis::Match {

namespace {

namespace Events = ::Events::Game::GameEvents;
using Driver = Simulation::IMatchDriver;
using Platform::Graphics::Color;
using ZRFloat = Orvex::Tornel::Physics::ZRFloat;

// Null while there is no driver or state manager, or when the player has no stamina state. The
// pointer is not owning, so callers read it at once and don't keep it.
const StaminaSystem::StaminaState* CurrentStamina(std::int32_t playerId) {
    const Driver* driver = Driver::Current();
    if (driver == nullptr || driver->StateManager() == nullptr) return nullptr;
    return GameStateExtensions::GetPlayerStateReadonly(driver->GetCurrentGameStateReadonly(), playerId)
        .StaminaState()
        .get();
}

// The colour with `color`'s hue and saturation at brightness `value`, opaque.
Color WithValue(const Color& color, float value) {
    // The brightness is the largest channel; scaling every channel by
    // value / brightness keeps hue and saturation.
    const float maximum = std::max({color.r, color.g, color.b});
    // Black has no hue to keep and would divide by zero below.
    if (maximum <= 0) return {0, 0, 0, 1};
    // For (0.8, 0.4, 0.2) at value 0.4 the scale is 0.5, which gives (0.4, 0.2, 0.1).
    const float scale = value / maximum;
    return {color.r * scale, color.g * scale, color.b * scale, 1};
}

}  // namespace

// ---- stamina bar ------------------------------------------------------------

void StaminaPresenter::Start() {
    // StaminaBarsComparison::Start may already have initialised this presenter, as it calls
    // Initialize directly.
    if (!initialized) Initialize();
}

void StaminaPresenter::OnEnable() {
    Driver* driver = Driver::Current();
    // Without a driver the flag stays false, so a later enable tries again.
    if (driver == nullptr || subscribed) return;
    subscribed = true;
    auto& events = driver->GameEvents();
    events.AddSubscriber<Events::StaminaChanged>(
        [this](const Events::StaminaChanged& event) {
            // The event reaches the presenters of all players, so each one filters by its own id.
            if (ignoreListeners || event.State == nullptr || event.State->PlayerId != playerId) return;
            UpdateBarValue(*event.State);
        },
        this);
    events.AddSubscriber<Events::StaminaEffectChanged>(
        [this](const Events::StaminaEffectChanged& event) {
            if (ignoreListeners || event.State == nullptr || event.State->PlayerId != playerId) return;
            RefreshColor(*event.State);
            // The colour follows the effect for any player, but the sound plays for player 0
            // alone.
            if (playerId != 0 || event.State->Effect == nullptr) return;
            if (auto* sound = AudioEvents::FindByEffectKey(event.State->Effect->GetAudio()))
                sound->Trigger(1, 0);
        },
        this);
}

void StaminaPresenter::OnDisable() {
    if (!subscribed) return;
    subscribed = false;
    // With the driver gone there is nothing to unsubscribe from; the cleared flag still lets the
    // next enable subscribe to a new one.
    if (Driver* driver = Driver::Current()) {
        driver->GameEvents().RemoveSubscriber<Events::StaminaChanged>(this);
        driver->GameEvents().RemoveSubscriber<Events::StaminaEffectChanged>(this);
    }
}

void StaminaPresenter::Initialize() {
    const StaminaSystem::StaminaState* state = CurrentStamina(playerId);
    // Leaves `initialized` false, so a later call can still do the work.
    if (state == nullptr) return;
    if (auto* b = bar.Get()) {
        b->TextMultiplier = static_cast<float>(state->BarState.Maximum().IntValue());
        // The images must be taken from the bar before RefreshColor below, which skips those that
        // are null.
        foregroundBarImage = b->foregroundBar;
        backgroundBarImage = b->delayedBar;
        b->SetInstant(state->BarState.NormalizedProgress().ToFloat());
    }
    RefreshColor(*state);
    initialized = true;
}

void StaminaPresenter::UpdateBarValue(const StaminaSystem::StaminaState& state) {
    ProgressBar* b = bar.Get();
    if (b == nullptr) return;
    const float progress = state.BarState.NormalizedProgress().ToFloat();
    // Measured against the bar's target before MoveTo changes it: a target of 0.8 and a progress
    // of 0.6 give -0.2, a decrease. No change plays no animation.
    const float change = progress - b->Target();
    if (auto* a = animator.Get()) {
        if (change > 0) {
            a->Play(PlusState);
        } else if (change < 0 && state.Effect != nullptr) {
            // The decrease animation belongs to the effect, so without an effect the bar moves but
            // plays none; an increase needs no effect.
            a->Play(state.Effect->DecreaseAnimationStateHash());
        }
    }
    b->TextMultiplier = static_cast<float>(state.BarState.Maximum().IntValue());
    b->MoveTo(progress);
}

void StaminaPresenter::RefreshColor(const StaminaSystem::StaminaState& state) {
    if (!shouldUpdateColors || state.Effect == nullptr) return;
    const auto rgba = state.Effect->GetColor();
    const Color target{rgba[0], rgba[1], rgba[2], rgba[3]};
    if (auto* foreground = foregroundBarImage.Get()) {
        // The tween's callback runs after this method has returned, when the image may be
        // destroyed, so it holds a handle and not the pointer.
        Platform::Handle<Platform::Image> held(foreground);
        Platform::Tween::To(*foreground->GetGameObject(), foreground->GetColor(), target, ColorSeconds,
                            [held](Color color) {
                                if (auto* image = held.Get()) image->SetColor(color);
                            });
    }
    // The delayed bar changes at once, without a tween, and is opaque whatever the effect's alpha.
    if (auto* background = backgroundBarImage.Get()) background->SetColor(WithValue(target, DelayedBarValue));
}

void StaminaPresenter::ChangeHolderBardWidth(float newWidth) {
    auto* holder = holderBarTransform.Get();
    if (holder == nullptr) return;
    // Stays 0 without a parent rectangle, and the new width is then used as the size delta
    // unchanged.
    float parentWidth = 0;
    if (Platform::GameObject* parent = holder->GetGameObject()->Parent()) {
        if (auto* parentRect = parent->GetComponent<Platform::RectTransform>())
            parentWidth = parentRect->LocalRect().width;
    }
    // A rectangle's width is its anchor span times the parent's width plus sizeDelta. For a width
    // of 300 with anchors 0 to 0.5 in a parent 400 wide, the delta is 300 - 200 = 100.
    holder->sizeDelta.x = newWidth - (holder->anchorMax.x - holder->anchorMin.x) * parentWidth;
}

// ---- set-break drink ----------------------------------------------------------

void SetBreakDrinkAnimation::Start() {
    // From here on the presenter ignores its own events, so the bar waits for the drink to land;
    // UpdateBarValue doesn't check that flag and still works when called directly.
    if (auto* presenter = staminaPresenter.Get()) presenter->IgnoreListeners();
}

void SetBreakDrinkAnimation::OnEnable() {
    Driver* driver = Driver::Current();
    if (driver == nullptr || subscribed) return;
    subscribed = true;
    driver->GameEvents().AddSubscriber<Events::ConsumableDrinkUsed>(
        [this](const Events::ConsumableDrinkUsed& event) {
            if (event.PlayerId != playerId) return;
            FlyingRewardBehaviour* flight = rewardBehaviour.Get();
            const FlyingRewardCollectionItem* item =
                FlyingRewardsCollection::GetRewardById(event.ConsumableId);
            // The shared pointer keeps this state alive until the flight ends, and the handle
            // covers a presenter destroyed meanwhile.
            std::shared_ptr<StaminaSystem::StaminaState> state = event.State;
            Platform::Handle<StaminaPresenter> presenter = staminaPresenter;
            const auto arrived = [presenter, state] {
                if (auto* p = presenter.Get(); p != nullptr && state != nullptr) p->UpdateBarValue(*state);
            };
            // With nothing to fly, the bar is updated at once; the silenced presenter would
            // otherwise miss this change.
            if (flight == nullptr || item == nullptr) {
                arrived();
                return;
            }
            flight->Setup(*item);
            flight->StartAnimation(arrived);
        },
        this);
}

void SetBreakDrinkAnimation::OnDisable() {
    if (!subscribed) return;
    subscribed = false;
    if (Driver* driver = Driver::Current())
        driver->GameEvents().RemoveSubscriber<Events::ConsumableDrinkUsed>(this);
}

// ---- comparison ---------------------------------------------------------------

void StaminaBarsComparison::Start() {
    StaminaPresenter* first = staminaPresenter1.Get();
    StaminaPresenter* second = staminaPresenter2.Get();
    if (first == nullptr || second == nullptr) return;
    // Called here because the presenters' own Start may not have run yet.
    first->Initialize();
    second->Initialize();
    const StaminaSystem::StaminaState* one = CurrentStamina(first->PlayerId());
    const StaminaSystem::StaminaState* two = CurrentStamina(second->PlayerId());
    auto* backdrop = staminaBackdropRectTransform.Get();
    if (one == nullptr || two == nullptr || backdrop == nullptr) return;
    const ZRFloat m1 = one->BarState.Maximum();
    const ZRFloat m2 = two->BarState.Maximum();
    const ZRFloat total = m1 + m2;
    // Two zero maxima would make the shares below divide by zero.
    if (total == ZRFloat::Zero) return;
    const float width = backdrop->LocalRect().width;
    // Each share is taken of twice the backdrop's width, so equal maxima give each holder the full
    // width. With maxima 100 and 300 and a width of 400, the holders get 200 and 600.
    first->ChangeHolderBardWidth(2 * width * (m1 / total).ToFloat());
    second->ChangeHolderBardWidth(2 * width * (m2 / total).ToFloat());
}

}  // namespace Corvalis::Match
