#pragma once

#include <memory>
#include <string>

#include "effects/EffectsTestSupport.h"
#include "match/driver/PlayerInputController.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Pointer.h"
#include "simulation/abilities/AbilityData.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/state/GameState.h"
#include "simulation/state/PlayerState.h"

namespace ControlsTest {

// A match driver with a one-frame history, the scene's input controller and
// the bundled ability collection with the speed (id 0) and smash (id 1)
// abilities; effect players log into `effects`.
class MatchControlsTest : public EffectsTest::MatchEffectsTest {
protected:
    static constexpr int SpeedId = 0;
    static constexpr int SmashId = 1;

    MatchControlsTest() {
        controller =
            Platform::GameObject::Create("Input")->AddComponent<Corvalis::Match::PlayerInputController>();
        AbilitySystem::RegisterAbilityDataAssetTypes();
        const std::string id = AbilitySystem::AbilityDataCollection::BundledIdentifier;
        Platform::Assets::DataAssetRegistry::AddCollectionText(
            R"({"identifier": ")" + id + R"(", "collectionType": "AbilityDataCollection", "items": [
                {"identifier": ")" +
                AbilitySystem::AbilityData::SpeedAbilityIdentifier +
                R"(", "name": "Speed", "type": "AbilityData", "data": {"AbilityId": 0}},
                {"identifier": ")" +
                AbilitySystem::AbilityData::SmashAbilityIdentifier +
                R"(", "name": "Smash", "type": "AbilityData", "data": {"AbilityId": 1}}]})",
            id);
    }

    // Replaces player `index`'s ability state in the current frame by one
    // with the given ability, charges, bar (of maximum 100) and activity.
    std::shared_ptr<AbilitySystem::AbilityState> SetAbility(int index, int abilityId, int charges, int bar,
                                                            bool active = false) {
        using Orvex::Tornel::Physics::ZRFloat;
        auto state = std::make_shared<AbilitySystem::AbilityState>(index, abilityId, charges);
        // The bar has identity: a new one in place, as the simulation does.
        std::destroy_at(&state->BarState);
        std::construct_at(&state->BarState, ZRFloat::Zero, ZRFloat(100), ZRFloat(bar));
        state->IsActive = active;
        PlayerState& player = index == 0 ? Current().PlayerOne : Current().PlayerTwo;
        player.EditSetup().AbilityState = state;
        return state;
    }

    Corvalis::Match::PlayerInputController* controller = nullptr;
    Platform::ScriptedPointer finger{0};
    Platform::ScriptedPointer secondFinger{1};
};

}  // namespace ControlsTest
