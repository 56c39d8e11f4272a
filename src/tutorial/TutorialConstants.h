#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvalis::DevTools {
class DeveloperSetting;
}

namespace Corvalis::Tutorial {

// One tutorial of the game: its id, its tag and its developer skip switch.
// The tag is also the user setting that records the tutorial's completion.
// The row holds the switch object itself (process-wide, see
// DevTools::DeveloperSettings), never a copy of its value, so a switch
// flipped at run time is seen by the next lookup.
class TutorialConstantInfo;

// The one table binding every tutorial id to its tag and skip switch. Built
// on first use, in id order; lookups walk it from the first row. Main thread
// (the switches are plain fields).
class TutorialConstants {
public:
    enum class TutorialId : std::int32_t {
        Control = 0,
        Serve = 1,
        Rules = 2,
        SkillActivation = 3,
        SkillActivationWithFill = 4,
        SetBreak = 5,
        Stamina = 6,
        Consumables = 7,
        Consumables2ndAttempt = 8,
        CharacterUpgrade = 9,
        Gacha01FirstPackWon = 10,
        Gacha02StartUnlockPack = 11,
        Gacha03PressUnlockPack = 12,
        Gacha04PressOpenNowPack = 13,
        Gacha05PressOpenPack = 14,
        Gacha06ReportOpenPack = 15,
        CharacterEquip = 16,
    };
    static constexpr std::size_t Count = 17;
    // The failure of a lookup by an id that has no row (outside 0 to 16).
    static constexpr const char* NoRowMessage = "Sequence contains no matching element";

    TutorialConstants() = delete;

    // The rows, in id order.
    [[nodiscard]] static const std::array<TutorialConstantInfo, Count>& tutorials();
    // The row of `tutorialId`; Platform::InvalidOperationException
    // (NoRowMessage) for an id without one.
    [[nodiscard]] static const TutorialConstantInfo& Find(TutorialId tutorialId);
    // The tag of the tutorial; fails as Find.
    [[nodiscard]] static const std::string& GetId(TutorialId tutorialId);
    // The current value of the tutorial's skip switch; fails as Find.
    [[nodiscard]] static bool ShouldSkip(TutorialId tutorialId);
    // The id named `name` ("Control", ..., "CharacterEquip"); false when no
    // id has that name. Authored content names ids this way.
    [[nodiscard]] static bool TryParse(const std::string& name, TutorialId& tutorialId);
};

class TutorialConstantInfo {
public:
    // `developerSetting` is one of the process-wide switches; it outlives the row.
    TutorialConstantInfo(TutorialConstants::TutorialId tutorialId, std::string tutorialTag,
                         const DevTools::DeveloperSetting& developerSetting)
        : tutorialId(tutorialId), developerSetting(&developerSetting), tutorialTag(std::move(tutorialTag)) {}

    [[nodiscard]] TutorialConstants::TutorialId GetId() const noexcept { return tutorialId; }
    // The tag (the user-setting key), not the id.
    [[nodiscard]] const std::string& GetTutorialId() const noexcept { return tutorialTag; }
    [[nodiscard]] bool ShouldSkip() const noexcept;
    // The switch object of the row.
    [[nodiscard]] const DevTools::DeveloperSetting& Setting() const noexcept { return *developerSetting; }

private:
    TutorialConstants::TutorialId tutorialId;
    const DevTools::DeveloperSetting* developerSetting;
    std::string tutorialTag;
};

}  // namespace Corvalis::Tutorial
