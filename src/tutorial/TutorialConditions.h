#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "tutorial/ATutorialCondition.h"
#include "tutorial/TutorialConstants.h"

namespace Corvalis::Characters {
class IAvatarItem;
}
namespace Corvalis::UI {
class Window;
}
namespace Corvalis::Tutorial {
class TutorialContentRegistry;
}

// The game's tutorial conditions. Each answers one question about the
// player's progress, the open windows, the card-pack slots or the running
// match, reading it fresh on every IsValid; none changes anything. Their
// parameters are authored with the sequences and never change at run time.
//
// Where they read from: the completion marks and "has_used_consumables" are
// user settings of the saved record (a missing one takes the settings
// table's default; a value that is not a decimal integer counts as 0); the
// characters tab through the character and upgrade managers; the card-pack
// slots through the card-pack service's slot table (none yet: no slot); the
// pack popup through the window registry; the level-up service and the
// local profile through the tutorial's service container
// (TutorialServiceContainer); the match through the match scene's driver,
// on the state of the current key frame of its history. Every condition that
// reads the match answers false when no match scene is loaded or the match
// has no state yet.
//
// Main thread only.
namespace Corvalis::Tutorial {

class HasALockedGachaPackInFirstSlotCondition final : public ATutorialCondition {
public:
    [[nodiscard]] bool IsValid() override;
};

class HasEnoughFundsToEquipAnyCharacter final : public ATutorialCondition {
public:
    [[nodiscard]] bool IsValid() override;
    // Whether `items` holds an item whose product id differs (ordinal) from
    // `current`'s; false for an empty list. Every item counts when there is
    // no current item.
    [[nodiscard]] static bool HasOtherElementsThatAreNotThis(
        const std::vector<Characters::IAvatarItem*>& items, const Characters::IAvatarItem* current);
};

class HasEnoughFundsToUpgradeAnyCharacter final : public ATutorialCondition {
public:
    [[nodiscard]] bool IsValid() override;
};

// Complete, or else skipped by its developer switch.
class HasFinishedFTUECondition final : public ATutorialCondition {
public:
    TutorialConstants::TutorialId tutorialId = TutorialConstants::TutorialId::Control;
    [[nodiscard]] bool IsValid() override;
};

// True when no level-up service is bound.
class HasNoPendingLevelUpAnimationCondition final : public ATutorialCondition {
public:
    [[nodiscard]] bool IsValid() override;
};

class HasNotDoneAnyCharacterUpgradeCondition final : public ATutorialCondition {
public:
    [[nodiscard]] bool IsValid() override;
};

// Not complete; the skip switch is not consulted.
class HasNotFinishedFTUECondition final : public ATutorialCondition {
public:
    TutorialConstants::TutorialId tutorialId = TutorialConstants::TutorialId::Control;
    [[nodiscard]] bool IsValid() override;
};

class HasNotUsedAConsumableBeforeCondition final : public ATutorialCondition {
public:
    static constexpr const char* SettingKey = "has_used_consumables";
    [[nodiscard]] bool IsValid() override;
};

// Player one still holds all its ability charges.
class HasNotUsedAnAbilityCondition final : public ATutorialCondition {
public:
    [[nodiscard]] bool IsValid() override;
};

class HasReadyToOpenPackInGachaVictoryWindowCondition final : public ATutorialCondition {
public:
    [[nodiscard]] bool IsValid() override;
};

// The slot the open pack popup shows is Open in the slot table.
class HasReadyToOpenPackInSlotFromGachaVictoryWindowCondition final : public ATutorialCondition {
public:
    [[nodiscard]] bool IsValid() override;
};

class HasUnlockingPackInGachaVictoryWindowCondition final : public ATutorialCondition {
public:
    [[nodiscard]] bool IsValid() override;
};

class HasUsedAnAbilityCondition final : public ATutorialCondition {
public:
    [[nodiscard]] bool IsValid() override;
};

// Player one's ability bar is at its maximum.
class IsAbilityBarFullCondition final : public ATutorialCondition {
public:
    [[nodiscard]] bool IsValid() override;
};

// The serve tutorial is complete, or else its switch is on.
class IsANewUserForFTUESCondition final : public ATutorialCondition {
public:
    [[nodiscard]] bool IsValid() override;
};

class IsInGamePhaseSetBreakCondition final : public ATutorialCondition {
public:
    [[nodiscard]] bool IsValid() override;
};

// A match scene is loaded (its driver exists).
class IsMatchManagerInstanceActiveCondition final : public ATutorialCondition {
public:
    [[nodiscard]] bool IsValid() override;
};

class IsRepositioningCondition final : public ATutorialCondition {
public:
    [[nodiscard]] bool IsValid() override;
};

class IsScoreDifferentCondition final : public ATutorialCondition {
public:
    [[nodiscard]] bool IsValid() override;
};

// Player one's stamina, current ÷ maximum in fixed point, is at most the
// threshold converted to fixed point. An empty bar (maximum 0) counts as 0.
class IsStaminaBelowOrEqualThresholdCondition final : public ATutorialCondition {
public:
    // A fraction of the full bar.
    float StaminaThreshold = 0;
    [[nodiscard]] bool IsValid() override;
};

// The shared part of the two window conditions: an entry of the game's
// window registry, authored by its name in the registry ("MainMenu"). The
// entry is engine-owned and held weakly; once it is gone (a later engine)
// it is looked up again by its name.
class WindowCondition : public ATutorialCondition {
public:
    Platform::Handle<UI::Window> Window;
    std::string windowName;

    // The entry, or null when the registry has none of that name.
    [[nodiscard]] UI::Window* Entry();
};

// The window `Window` is not open; true without an entry.
class IsWindowClosedCondition final : public WindowCondition {
public:
    [[nodiscard]] bool IsValid() override;
};

// The window `Window` is open; false without an entry.
class IsWindowOpenCondition final : public WindowCondition {
public:
    [[nodiscard]] bool IsValid() override;
};

// The local profile's total matches played against `numberOfMatches`.
class MatchComparisonCondition final : public ATutorialCondition {
public:
    enum class Comparison : std::int32_t {
        LessThan = 0,
        LessOrEqualThan = 1,
        EqualTo = 2,
        MoreOrEqualThan = 3,
        MoreThan = 4,
    };

    std::uint32_t numberOfMatches = 0;
    Comparison mode = Comparison::LessThan;
    [[nodiscard]] bool IsValid() override;
    // `totalMatches` compared with `numberOfMatches` as `mode` says; false
    // for a mode outside the five.
    [[nodiscard]] static bool Compare(std::uint32_t totalMatches, std::uint32_t numberOfMatches,
                                      Comparison mode);
    // The member named `name` ("LessThan", ..., "MoreThan"); false for none.
    [[nodiscard]] static bool TryParse(const std::string& name, Comparison& mode);
};

// Registers the 23 condition classes under their own names, with their
// authored fields: "tutorialId" (an id's name) of the two FTUE conditions,
// "StaminaThreshold" (a number), "Window" (a window registry entry's name;
// unknown to a loaded registry: a load error), "numberOfMatches" (unsigned)
// and "mode" (a member name of Comparison).
void RegisterTutorialConditions(TutorialContentRegistry& registry);

}  // namespace Corvalis::Tutorial
