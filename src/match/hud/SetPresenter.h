#pragma once

#include <cstdint>
#include <string>

#include "match/hud/HudSupport.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"

namespace Platform {
class Image;
class TextComponentBase;
}  // namespace Platform
namespace Orvex::Corvalis::CorvaStats {
class ICorvaAvatar;
}

// Small components that show a piece of the match or of a loadout: the set
// counters, the ability panels of the matchmaking screen and of the set
// break, and two animator state behaviours. Texts, pictures and the reward
// behaviour are the scene's, held weakly. Main thread.
namespace Corvalis::Match {

class FlyingRewardBehaviour;

// Both players' won sets, shown when it starts (from the current frame) and
// at every change into a set end (from the event's frame). It listens while
// enabled, through owned tokens.
class SetPresenter final : public Platform::Component {
public:
    Platform::Handle<Platform::TextComponentBase> p1SetCounter;
    Platform::Handle<Platform::TextComponentBase> p2SetCounter;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Subscribe();

    MatchEventTokens tokens;
};

// The ability of an avatar: its localized name, icon and charges.
class MatchmakingSkillInfo final : public Platform::Component {
public:
    Platform::Handle<Platform::TextComponentBase> skillName;
    Platform::Handle<Platform::TextComponentBase> skillCharges;
    Platform::Handle<Platform::Image> skillIcon;

    // An ability the collection has no data for shows no name and no icon,
    // only its charges, and logs the warning "No ability data for ability id
    // <id>; the ability panel shows no name and no icon."; nothing without a
    // collection.
    void Refresh(const Orvex::Corvalis::CorvaStats::ICorvaAvatar& avatar);
};

// The set break's ability panel of one player: when that player's snack is
// used its look flies (rewardBehaviour) and the charges carried by the event
// show when it lands; without a look for the consumable they show at once.
// It takes the player's ability from the current frame when it starts and
// listens to ConsumableSnackUsed through an owned token until destroyed.
class SetBreakSnackAnimation final : public Platform::Component {
public:
    Platform::Handle<Platform::TextComponentBase> skillName;
    Platform::Handle<Platform::TextComponentBase> skillCharges;
    Platform::Handle<Platform::Image> skillIcon;
    std::int32_t playerId = 0;
    Platform::Handle<FlyingRewardBehaviour> rewardBehaviour;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    MatchEventTokens tokens;
};

// A random variation of the menu character's idle animation: entering the
// state resets "MenuAnimationIndex" to 0 and counts the entry; when a number
// drawn anew in [minRepetitions, maxRepetitions) is below the count, the
// count starts again and the index becomes a random one of transitionOptions.
// One count is shared by every instance in the process (engine random).
class MenuAnimationsBehaviour final : public Platform::StateMachineBehaviour {
public:
    static constexpr const char* MenuAnimationIndex = "MenuAnimationIndex";

    std::int32_t minRepetitions = 2;
    std::int32_t maxRepetitions = 5;
    std::int32_t transitionOptions = 0;

    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;

    [[nodiscard]] static std::int32_t RepetitionCount() noexcept { return repetitionCount; }
    static void ResetRepetitionCount() noexcept { repetitionCount = 0; }

private:
    static inline std::int32_t repetitionCount = 0;
};

// Leaving the serve smash's state clears the animator bool "IsServing".
class ServeSmashAnimationBehaviour final : public Platform::StateMachineBehaviour {
public:
    static constexpr const char* IsServing = "IsServing";

    void OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace Corvalis::Match
