#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/UserSettingsData.h"
#include "core/environment/BuildEnvironmentRouter.h"

namespace Corvalis::Services {

// The key of a consumable-usage map: the set break and the consumable.
// Ordered by break, then by id (ordinal).
struct BreakConsumable {
    std::int32_t Break = 0;
    std::string ConsumableID;
    friend bool operator==(const BreakConsumable&, const BreakConsumable&) = default;
    friend auto operator<=>(const BreakConsumable&, const BreakConsumable&) = default;
};

struct ConsumableUsages {
    std::int32_t Break = 0;
    std::string ConsumableID;
    std::string Rarity;
    std::int32_t UsedAmount = 0;
    std::int32_t ValueBeforeUsage = 0;
    std::int32_t ValueAfterUsage = 0;
};

enum class BotMatchOutcome : std::int32_t { Win, Loss, PlayerLeft, Draw };
enum class PerformerType : std::int32_t { User = 0, Bot = 1 };

struct MatchUsedAbilityInfo {
    PerformerType Performer = PerformerType::User;
    std::string ProductID;
    std::int32_t ReadyAmount = 0;
    std::int32_t TimesPressed = 0;
    std::int32_t TimesUsed = 0;
};
struct MatchEquipmentInfo {
    std::string EquipmentId;
    std::string EquipmentSlot;
};
struct MatchBotDetail {
    std::int32_t BotId = 0;
    std::string BotDifficulty;
    std::int32_t BotLevel = 0;
    std::int32_t MaxStamina = 0;
};
struct MatchSetResult {
    std::int32_t PlayerScore = 0;
    std::int32_t OpponentScore = 0;
};
struct JumpShotTracker {
    PerformerType playerType = PerformerType::User;
    std::int32_t JumpShotCount = 0;
    std::int32_t JumpSmashCount = 0;
    std::int32_t SuccessfulJumpSmash = 0;
    std::int32_t UnsuccessfulJumpSmash = 0;
    std::int32_t ReturnedJumpSmashes = 0;
};

// One unclaimed reward token and the statistics of its match.
struct OutcomeData {
    std::string RewardToken;  // standard Base64
    BotMatchOutcome Outcome = BotMatchOutcome::Loss;
    std::int32_t MatchDurationInSeconds = 0;
    std::string CharacterID;
    std::vector<MatchUsedAbilityInfo> UsedAbilities;
    std::vector<MatchEquipmentInfo> EquipmentsInfo;
    std::vector<MatchBotDetail> BotDetails;
    std::vector<MatchSetResult> SetResults;
    std::int32_t StaminaBelowThresholdCount = 0;
    std::map<BreakConsumable, ConsumableUsages> ConsumableUsages;
    std::map<BreakConsumable, Services::ConsumableUsages> OpponentConsumableUsages;
    std::vector<JumpShotTracker> JumpShotTrackers;
    std::int32_t PlayerRating = -1;
    std::int32_t BotRatingPhysical = -1;
    std::int32_t BotRatingVisual = -1;
};

// The never-set date-time of the stored text.
inline constexpr const char* MinDateTime = "0001-01-01T00:00:00.0000000";
// The current local time as ISO 8601 with seven fraction digits and offset.
[[nodiscard]] std::string LocalNowIso();

// The game's local record of one player, stored as one compact JSON text
// under "SaveData" in the user scope of the signed-in user. Setters save the
// whole record. Main thread.
class SaveData {
public:
    static constexpr const char* StorageKey = "SaveData";

    struct LanguageRecord {
        std::string selectedLanguage = "en";
    };
    struct AudioSettingsRecord {
        bool effectsEnabled = true;
        bool musicEnabled = true;
    };
    struct PlayerProfileDisplayRecord {
        std::uint32_t lastDisplayedLevel = 1;
        std::uint32_t lastDisplayedXP = 0;
    };
    struct PlayerTierRecord {
        std::uint32_t lastLevelUnlockSeenOnTierSelector = 1;
    };
    struct PowersWindowLevelRecord {
        std::uint32_t lastLevelUnlockSeenOnPowersWindow = 1;
    };
    struct SelectedPowersRecord {
        std::vector<std::string> selectedPowers;
        bool needToSendToServer = false;
    };
    struct LevelUpRecord {
        bool isPendingLevelUpAnimation = false;
    };
    struct SaveCompatibilityRecord {
        Orvex::Core::BuildEnvironment lastUsedBuildEnvironment = Orvex::Core::BuildEnvironment::Development;
        bool existingUser = false;
        [[nodiscard]] bool IsCompatible(Orvex::Core::BuildEnvironment current) const {
            return existingUser && lastUsedBuildEnvironment == current;
        }
    };
    struct SessionRecord {
        bool forceLoginScreen = false;
        bool hasSeenSoftUpgrade = false;
        std::int32_t totalSessionInSeconds = 0;
    };
    struct CustomInGameNotification {
        std::string Id;
        std::string GroupTag;
        bool IsAlreadySeen = false;
    };
    struct RatePopupRecord {
        std::string currentVersion;
        std::int32_t numberOfTriesInVersion = 0;
        std::int32_t requiredMatchesToTrigger = 0;
    };
    struct InterstitialRecord {
        std::string dateTime = MinDateTime;
        std::int32_t amountShowedToday = 0;
    };
    struct PrizeRoadRecord {
        std::string lastTimeShown = MinDateTime;
        bool alreadyShownToday = false;
    };
    struct AppRecord {
        std::optional<std::string> previousAppVersion;
        std::optional<std::string> lastAppVersion;
    };
    struct AppsflyerEventData {
        bool isSent = false;
    };
    struct AppsflyerRecord {
        AppsflyerEventData tutorialCompletedEventData;
        AppsflyerEventData loginEventData;
        AppsflyerEventData sessionDuration4500EventData;
    };

    SaveData();

    // The one instance, created with the defaults on first use.
    [[nodiscard]] static SaveData& Instance();
    // Where the currently selected build environment comes from (the start-up
    // installs the router's); Development when none is installed.
    static void SetEnvironmentSource(std::function<Orvex::Core::BuildEnvironment()> source);
    [[nodiscard]] static Orvex::Core::BuildEnvironment CurrentEnvironment();

    // The whole record as compact text; unknown members of a read text are
    // ignored and missing ones keep their values. FromJsonText throws on a
    // text that is not a JSON object.
    [[nodiscard]] std::string ToJsonText() const;
    void FromJsonText(const std::string& text);

    // Stores the record for the signed-in user; nothing without a user id.
    // A record that cannot be written as text is logged and nothing is stored.
    void Save() const;
    // Reads the stored text into this record, then PostLoad and initialises.
    // A stored text that does not parse is logged and leaves the record as it was.
    void Load();
    // A new record filled from the stored text; none when there is no text or
    // it does not parse (logged).
    [[nodiscard]] static std::unique_ptr<SaveData> Peek();
    // Loads a compatible stored record; otherwise drops the signed-in user
    // and stamps the current environment and the existing-user mark.
    void LoadIfCompatible();
    // Drops the signed-in user record; the record in memory is kept.
    void Reset();
    // Applies the loaded language and sound switches (through the hook).
    void PostLoad();
    void SetPostLoadHook(std::function<void(const SaveData&)> hook) { postLoadHook_ = std::move(hook); }
    // Fresh records in place of all but the application versions and the
    // attribution marks; nothing is saved.
    void ClearCachedInfo();
    [[nodiscard]] bool Initialized() const noexcept { return initialized_; }

    // ---- record operations (each saves) ----
    void SetLanguage(const std::string& code);
    void SetAppVersion(const std::string& version);
    // A token not held yet is appended as a "PlayerLeft" outcome (no save).
    void HandleBotMatchTokenReceived(const std::string& tokenBytes);
    [[nodiscard]] bool AlreadyContainsToken(const std::string& base64Token) const;
    void SaveMatchAnalyticsToLastToken(const OutcomeData& outcome);
    // Drops entries without a character (one save when any went) and gives
    // the newest remaining one.
    [[nodiscard]] std::optional<OutcomeData> GetNextStoredToken();
    [[nodiscard]] bool HasTokenToClaim() { return GetNextStoredToken().has_value(); }
    void DeleteToken(const std::string& base64Token);
    [[nodiscard]] static bool IsTokenValid(const OutcomeData& outcome) {
        return !outcome.CharacterID.empty();
    }
    void SetLastUsedBuildEnvironmentToCurrent();
    void FlagExistingUser();

    LanguageRecord languageData;
    AudioSettingsRecord audioSettingsData;
    PlayerProfileDisplayRecord playerProfileDisplayData;
    PlayerTierRecord tierData;
    PowersWindowLevelRecord powersWindowLevelData;
    std::vector<OutcomeData> rewardTokenOutcomes;
    SelectedPowersRecord selectedPowersData;
    std::unique_ptr<UserSettingsData> userSettingsData;
    LevelUpRecord levelUpData;
    SaveCompatibilityRecord saveCompatibilityData;
    SessionRecord sessionData;
    std::optional<std::string> triggeredNotificationsJson;  // the local-notification records, as stored
    std::string scheduleDate = MinDateTime;
    RatePopupRecord ratePopupData;
    std::optional<std::vector<CustomInGameNotification>> inGameLocalNotifications;
    InterstitialRecord interstitialData;
    PrizeRoadRecord prizeRoadData;
    AppRecord appData;
    AppsflyerRecord appsflyerData;

    SaveData(const SaveData&) = delete;
    SaveData& operator=(const SaveData&) = delete;

private:
    void ResetRecords();
    bool initialized_ = false;
    std::function<void(const SaveData&)> postLoadHook_;
};

}  // namespace Corvalis::Services

template <>
struct std::hash<Corvalis::Services::BreakConsumable> {
    std::size_t operator()(const Corvalis::Services::BreakConsumable& key) const noexcept {
        return std::hash<std::int32_t>{}(key.Break) * 31u ^ std::hash<std::string>{}(key.ConsumableID);
    }
};
