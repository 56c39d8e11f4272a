#pragma once

#include <array>
#include <string_view>

namespace Corvalis::DevTools {

// One developer switch. A shared object: whoever holds a reference to it sees
// a change at once. Main thread only; a plain field without locking.
class DeveloperSetting {
public:
    explicit constexpr DeveloperSetting(bool defaultValue) noexcept : runtimeValue(defaultValue) {}
    DeveloperSetting(const DeveloperSetting&) = delete;
    DeveloperSetting& operator=(const DeveloperSetting&) = delete;

    [[nodiscard]] constexpr bool Value() const noexcept { return runtimeValue; }
    constexpr void SetValue(bool value) noexcept { runtimeValue = value; }
    constexpr operator bool() const noexcept { return runtimeValue; }

private:
    bool runtimeValue;
};

// The 28 developer switches, all off when the process starts. Nothing stores
// them: the debug menu and the debug toggles change them for the run only.
class DeveloperSettings {
public:
    DeveloperSettings() = delete;

    static inline DeveloperSetting SkipAllTutorials{false};
    // The debug menu accepts option sets 2 and above only while this is on.
    static inline DeveloperSetting UseDebugConfig{false};
    static inline DeveloperSetting FasterSetBreakRules{false};
    static inline DeveloperSetting InstantGameplayState{false};
    static inline DeveloperSetting InstantWinMatch{false};
    static inline DeveloperSetting InstantLoseMatch{false};
    static inline DeveloperSetting SetRemainingDurationToOne{false};
    static inline DeveloperSetting SetScoreTargetToOne{false};
    static inline DeveloperSetting UnlockAllTiers{false};
    static inline DeveloperSetting UnlockAllPowers{false};
    static inline DeveloperSetting UnlockAllConsumables{false};
    static inline DeveloperSetting UnlockAllCharactersAndEquipments{false};
    static inline DeveloperSetting SkipControlsTutorial{false};
    static inline DeveloperSetting SkipRulesAndBarTutorial{false};
    static inline DeveloperSetting SkipServeTutorial{false};
    static inline DeveloperSetting SkipSetBreakTutorial{false};
    static inline DeveloperSetting SkipStaminaTutorial{false};
    static inline DeveloperSetting SkipSkillTutorial{false};
    static inline DeveloperSetting SkipConsumableTutorial{false};
    static inline DeveloperSetting SkipConsumable2ndAttemptTutorial{false};
    static inline DeveloperSetting SkipGachaTutorial{false};
    static inline DeveloperSetting SkipCharacterUpgradeTutorial{false};
    static inline DeveloperSetting SkipCharacterEquipTutorial{false};
    static inline DeveloperSetting AppsflyerTrackIAP{false};
    static inline DeveloperSetting AppsflyerValidateIAP{false};
    static inline DeveloperSetting EnableAppsflyer{false};
    static inline DeveloperSetting AppsFlyerFasterSessionTrack{false};
    static inline DeveloperSetting EnableAppsflyerLogs{false};

    struct NamedSetting {
        std::string_view Name;
        DeveloperSetting* Setting;
    };
    static constexpr std::size_t Count = 28;

    // Every switch with its name, in declaration order.
    [[nodiscard]] static const std::array<NamedSetting, Count>& All() noexcept;

    // Makes sure the holder exists; it always does, so this has no effect.
    static void Initialize() noexcept {}

    // Every switch off, as after a restart. Tests and the match runner call it
    // so that one run's switches cannot leak into the next.
    static void Reset() noexcept;
};

}  // namespace Corvalis::DevTools
