#pragma once

#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"
#include "simulation/rules/GameEndConditions.h"

namespace Platform {
class Dropdown;
}

namespace Orvex::ZQTierSelector {
class TierCardDataLoader;
}

namespace Corvalis::Match {
class IPlayerProfileManager;
}

namespace Corvalis::DevTools {

// The debug panels' drop-downs. Each listens to its drop-down (set in the
// scene, held weakly) from its creation (or start) until it is destroyed.
// Main thread.

// The match-end rules of GameSettings by option: 0 score mode, 1 timer mode,
// 2 score-and-timer mode, any other endless. Applies the current option when
// it starts.
class GameFinishRulesChangeDropdown final : public Platform::Component {
public:
    Platform::Handle<Platform::Dropdown> dropdown;

    [[nodiscard]] static GameEndConditionPointer ConditionOf(int option);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void Apply(int option);

    Platform::Subscription listener;
};

// The relay region of player-versus-player matches: option 0 the default
// region, any other the second one. Nothing outside a match scene, which
// holds the relay.
class ServerChangeDropdown final : public Platform::Component {
public:
    Platform::Handle<Platform::Dropdown> dropdown;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Subscription listener;
};

// One option per tier card of the tier selector's card source, its tier id,
// in the source's order; choosing one sets DebugMenuOptions::PlayOnTier to
// the option's index, the tier the instant-match state plays on.
class TierToDropdownComponent final : public Platform::Component {
public:
    Platform::Handle<Platform::Dropdown> dropdown;
    // Set in the scene; an asset that outlives the component.
    Platform::Handle<Orvex::ZQTierSelector::TierCardDataLoader> tierCardDataLoader;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Subscription listener;
};

// One option per country of the country collection, its code as text and
// its flag as picture; when started, the first option whose text equals the
// local player's country code (ignoring case) is selected. Choosing an
// option does nothing. The profile manager comes from the container (or
// Construct) and outlives the component.
class DebugCountryCode final : public Platform::Component, public Platform::IInjectable {
public:
    Platform::Handle<Platform::Dropdown> dropdown;

    void Inject(Platform::DiContainer& container) override;
    void Construct(Match::IPlayerProfileManager* profileManager) noexcept {
        playerProfileManager = profileManager;
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Match::IPlayerProfileManager* playerProfileManager = nullptr;
    Platform::Subscription listener;
};

}  // namespace Corvalis::DevTools
