#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/routines/Coroutine.h"
#include "platform/routines/Enumerator.h"
#include "platform/util/EventSource.h"
#include "simulation/math/ZRFloat.h"
#include "simulation/state/Fwd.h"

namespace Platform {
class Animator;
}
namespace Corvalis::Characters {
class CharacterView;
}

namespace Corvalis::Match {

// One player's figure: after every fixed step it stands where the newest
// frame has the player and its animator gets "IsTired" and a blended "Speed"
// (negated for player 1, who faces −x). The action animations and
// "IsCelebrating" follow the match's events from OnEnable to OnDisable while
// a match driver exists; "IsTired" goes off at Match.Ended. Main thread.
class PlayerView final : public Platform::Component {
public:
    static constexpr const char* SpeedParameter = "Speed";
    static constexpr const char* IsCelebratingParameter = "IsCelebrating";
    static constexpr const char* IsTiredParameter = "IsTired";

    // Set in the scene. The animator is the character view's model's; a view
    // without a character view uses the first animator on its own node or
    // below, found once and kept while it lives (as the character view keeps
    // its model's).
    Platform::Handle<Characters::CharacterView> characterView;
    std::int32_t PlayerId = 0;
    float speedTransitionDuration = 0.1f;

    PlayerView();
    ~PlayerView() override;

    void OnUpdate(const GameState& state);
    void OverridePosition(float x, float y);

    [[nodiscard]] Platform::Animator* GetAnimator() const;
    [[nodiscard]] Orvex::Tornel::Physics::ZRFloat AnimatorSpeed() const noexcept { return animatorSpeed; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static Platform::Enumerator SpeedBlend(Platform::Handle<PlayerView> view,
                                           Orvex::Tornel::Physics::ZRFloat from,
                                           Orvex::Tornel::Physics::ZRFloat to, float duration);
    void Subscribe();
    void Unsubscribe();

    // The animator of the view's own nodes (see characterView).
    mutable Platform::Handle<Platform::Animator> ownAnimator;
    Orvex::Tornel::Physics::ZRFloat lastSpeed;
    Orvex::Tornel::Physics::ZRFloat animatorSpeed;
    Platform::Coroutine speedRoutine;
    Platform::Subscription endedSubscription;
    bool matchSubscribed = false;
};

}  // namespace Corvalis::Match
