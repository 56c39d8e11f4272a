#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "characters/CollectionTypes.h"
#include "core/environment/BuildEnvironmentRouter.h"
#include "platform/util/EventSource.h"
#include "services/SaveDataBaseClass.h"
#include "services/UserProfileData.h"
#include "services/UserSettingsData.h"

namespace Corvalis::Services {

// The key of a consumable record: the set break and the consumable.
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

// One side's consumable records of a match, one per (break, consumable),
// enumerated in the order they were added: the reward claim sends them in
// that order, and the saved record keeps it. Looking up a key does not move
// its record.
class ConsumableLog {
public:
    using Entry = std::pair<BreakConsumable, ConsumableUsages>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    // The record of `key`; a default record is added at the end when there
    // is none.
    ConsumableUsages& operator[](const BreakConsumable& key);
    // Adds the record at the end unless the key has one; the key's record and
    // whether it was added.
    std::pair<iterator, bool> emplace(const BreakConsumable& key, ConsumableUsages value);
    [[nodiscard]] iterator find(const BreakConsumable& key);
    [[nodiscard]] const_iterator find(const BreakConsumable& key) const;
    [[nodiscard]] std::size_t count(const BreakConsumable& key) const { return index_.count(key); }

    [[nodiscard]] iterator begin() noexcept { return entries_.begin(); }
    [[nodiscard]] iterator end() noexcept { return entries_.end(); }
    [[nodiscard]] const_iterator begin() const noexcept { return entries_.begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return entries_.end(); }
    [[nodiscard]] std::size_t size() const noexcept { return entries_.size(); }
    [[nodiscard]] bool empty() const noexcept { return entries_.empty(); }
    void clear() noexcept {
        entries_.clear();
        index_.clear();
    }

private:
    std::vector<Entry> entries_;
    std::map<BreakConsumable, std::size_t> index_;  // key -> position in entries_
};

enum class BotMatchOutcome : std::int32_t { Win, Loss, PlayerLeft, Draw };
// The name the saved record stores for `outcome` ("Win", "Loss",
// "PlayerLeft", "Draw"); empty for a value outside the four.
[[nodiscard]] const char* BotMatchOutcomeName(BotMatchOutcome outcome) noexcept;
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
    // A stored name that is none of the four reads as no recorded outcome,
    // which a token holds from its grant until its match's end: PlayerLeft.
    BotMatchOutcome Outcome = BotMatchOutcome::Loss;
    std::int32_t MatchDurationInSeconds = 0;
    std::string CharacterID;
    std::vector<MatchUsedAbilityInfo> UsedAbilities;
    std::vector<MatchEquipmentInfo> EquipmentsInfo;
    std::vector<MatchBotDetail> BotDetails;
    std::vector<MatchSetResult> SetResults;
    std::int32_t StaminaBelowThresholdCount = 0;
    ConsumableLog ConsumableUsages;
    ConsumableLog OpponentConsumableUsages;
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
class SaveData final : public SaveDataBaseClass<SaveData> {
public:
    static constexpr const char* StorageKey = SaveAndLoadUtility::Key;

    // Base of the records a SaveData holds: their setters save the whole
    // holder. The holder is identity, not value: a copy starts without one
    // (its setters save nothing) and an assignment keeps the target's.
    class Record {
    public:
        Record() = default;
        Record(const Record&) noexcept {}
        Record& operator=(const Record&) noexcept { return *this; }
        ~Record() = default;

    protected:
        // Saves the holder; nothing for a record that stands alone.
        void SaveHolder() const;
        [[nodiscard]] SaveData* Holder() const noexcept { return holder_; }

    private:
        friend class SaveData;
        SaveData* holder_ = nullptr;
    };

    struct LanguageRecord : Record {
        std::string selectedLanguage = "en";
        [[nodiscard]] const std::string& SelectedLanguage() const noexcept { return selectedLanguage; }
        void SetLanguage(const std::string& code);
    };
    // Each setter also sets the sound-event player's matching switch.
    struct AudioSettingsRecord : Record {
        bool effectsEnabled = true;
        bool musicEnabled = true;
        [[nodiscard]] bool EffectsEnabled() const noexcept { return effectsEnabled; }
        [[nodiscard]] bool MusicEnabled() const noexcept { return musicEnabled; }
        void SetEffectsEnabled(bool on);
        void SetMusicEnabled(bool on);
    };
    struct PlayerProfileDisplayRecord : Record {
        std::uint32_t lastDisplayedLevel = 1;
        std::uint32_t lastDisplayedXP = 0;
        [[nodiscard]] std::uint32_t LastDisplayedLevel() const noexcept { return lastDisplayedLevel; }
        [[nodiscard]] std::uint32_t LastDisplayedXP() const noexcept { return lastDisplayedXP; }
        void SetLastDisplayedLevel(std::uint32_t value);
        void SetLastDisplayedXP(std::uint32_t value);
    };
    struct PlayerTierRecord : Record {
        std::uint32_t lastLevelUnlockSeenOnTierSelector = 1;
        [[nodiscard]] std::uint32_t LastLevelUnlockSeenOnTierSelector() const noexcept {
            return lastLevelUnlockSeenOnTierSelector;
        }
        void UpdateLastLevelUnlockSeenOnTierSelector(std::uint32_t level);
    };
    struct PowersWindowLevelRecord {
        std::uint32_t lastLevelUnlockSeenOnPowersWindow = 1;
    };
    struct SelectedPowersRecord : Record, SettingsData {
        std::vector<std::string> selectedPowers;
        // Memory only: reach storage with the next save.
        [[nodiscard]] const std::vector<std::string>& SelectedPowers() const noexcept {
            return selectedPowers;
        }
        void SetSelectedPowers(std::vector<std::string> powers) { selectedPowers = std::move(powers); }
        // With a pending change: saves, clears the flag and appends every slot
        // ("settings", "power_slot_<i>", product id) to `list` for the server.
        // Otherwise takes the server's slot map, when the group has one, as
        // the powers by ascending slot.
        void UpdatePowerSlots(const UserProfileData::SettingsNs& settings, UserProfileData::KVList& list);
    };
    struct LevelUpRecord : Record {
        bool isPendingLevelUpAnimation = false;
        [[nodiscard]] bool IsPendingLevelUpAnimation() const noexcept { return isPendingLevelUpAnimation; }
        void SetPendingLevelUpAnimation(bool on);
    };
    struct SaveCompatibilityRecord : Record {
        Orvex::Core::BuildEnvironment lastUsedBuildEnvironment = Orvex::Core::BuildEnvironment::Development;
        bool existingUser = false;
        [[nodiscard]] bool IsCompatible(Orvex::Core::BuildEnvironment current) const {
            return existingUser && lastUsedBuildEnvironment == current;
        }
        // Against the currently selected build environment.
        [[nodiscard]] bool IsCompatible() const { return IsCompatible(CurrentEnvironment()); }
        void SetLastUsedBuildEnvironmentToCurrent();
        void FlagExistingUser();
    };
    // The last unlocked tier level per equipment tab. The cache lives in
    // memory only (stored as an empty object); every entry is 1 until a
    // profile update with a settings group fills it.
    class PlayerAvatarRecord : public Record {
    public:
        static constexpr std::size_t TabCount = 6;

        PlayerAvatarRecord();
        PlayerAvatarRecord(const PlayerAvatarRecord&) = delete;
        PlayerAvatarRecord& operator=(const PlayerAvatarRecord&) = delete;
        ~PlayerAvatarRecord();

        // Raises the tab's entry to `level`; never lowers it.
        void CacheUnlockedItemTierLevel(Corvalis::Characters::TabID tab, std::uint32_t level);
        // Queues the tab's entry for the server when the user setting differs.
        void SaveUnlockedItemTierLevel(Corvalis::Characters::TabID tab);
        // The tab's user setting as an unsigned number (0 when it is not one).
        [[nodiscard]] std::uint32_t LastUnlockedItemTierLevel(Corvalis::Characters::TabID tab) const;
        // Platform::ArgumentOutOfRangeException "TabID not recognized" for
        // any other tab.
        [[nodiscard]] static std::string TabIDToUserSettingsKey(Corvalis::Characters::TabID tab);
        [[nodiscard]] std::uint32_t CachedLevel(Corvalis::Characters::TabID tab) const;
        // Takes each tab's non-empty setting of the group; a value that is not
        // an unsigned number is logged and skipped.
        void ReadSettings(const UserProfileData::SettingsNs& settings);
        void ClearCache();

        std::vector<std::uint32_t> cachedLastUnlockedItemTierLevel = std::vector<std::uint32_t>(TabCount, 1);

    private:
        Platform::Subscription profileUpdates_;
    };
    struct SessionRecord : Record {
        bool forceLoginScreen = false;
        bool hasSeenSoftUpgrade = false;
        std::int32_t totalSessionInSeconds = 0;
        [[nodiscard]] bool ForceLoginScreen() const noexcept { return forceLoginScreen; }
        [[nodiscard]] bool HasSeenSoftUpgrade() const noexcept { return hasSeenSoftUpgrade; }
        [[nodiscard]] std::int32_t TotalSessionInSeconds() const noexcept { return totalSessionInSeconds; }
        void SetForceLoginScreen(bool on);
        void SetHasSeenSoftUpgrade(bool on);
        // Adds to the total, which stops at the 32-bit limits.
        void AddSecondsToSession(std::int32_t seconds);
        // Clears both flags; memory only.
        void Reset() noexcept { forceLoginScreen = hasSeenSoftUpgrade = false; }
    };
    struct CustomInGameNotification {
        std::string Id;
        std::string GroupTag;
        bool IsAlreadySeen = false;
    };
    struct RatePopupRecord : Record {
        std::string currentVersion;
        std::int32_t numberOfTriesInVersion = 0;
        std::int32_t requiredMatchesToTrigger = 0;
        [[nodiscard]] const std::string& CurrentVersion() const noexcept { return currentVersion; }
        [[nodiscard]] std::int32_t NumberOfTriesInVersion() const noexcept { return numberOfTriesInVersion; }
        [[nodiscard]] std::int32_t RequiredMatchesToTrigger() const noexcept {
            return requiredMatchesToTrigger;
        }
        void SetRequiredMatchesToTrigger(std::int32_t count);
        void SetNumberOfTriesInVersion(const std::string& version, std::int32_t count);
    };
    struct InterstitialRecord : Record {
        std::string dateTime = MinDateTime;
        std::int32_t amountShowedToday = 0;
        [[nodiscard]] const std::string& DateTime() const noexcept { return dateTime; }
        [[nodiscard]] std::int32_t AmountShowedToday() const noexcept { return amountShowedToday; }
        void IncreaseInterstitialsCount();
        // Stamps the current local time and sets the count to 0.
        void ResetNumberOfInterstitialShowedToday();
    };
    struct PrizeRoadRecord : Record {
        std::string lastTimeShown = MinDateTime;
        bool alreadyShownToday = false;
        [[nodiscard]] const std::string& LastTimeShown() const noexcept { return lastTimeShown; }
        [[nodiscard]] bool AlreadyShownToday() const noexcept { return alreadyShownToday; }
        void SetShown();
        // Stamps the current local time and clears the flag.
        void ResetShownToday();
    };
    struct AppRecord : Record {
        std::optional<std::string> previousAppVersion;
        std::optional<std::string> lastAppVersion;
        [[nodiscard]] const std::optional<std::string>& PreviousAppVersion() const noexcept {
            return previousAppVersion;
        }
        // After the first run the previous version is the running one; after
        // each update it names the version that ran before.
        void SetAppVersion(const std::string& version);
    };
    struct AppsflyerEventData : Record {
        bool isSent = false;
        [[nodiscard]] bool IsSent() const noexcept { return isSent; }
        void MarkAsSent();
    };
    struct AppsflyerRecord {
        AppsflyerEventData tutorialCompletedEventData;
        AppsflyerEventData loginEventData;
        AppsflyerEventData sessionDuration4500EventData;
        [[nodiscard]] AppsflyerEventData& TutorialCompletedEventData() noexcept {
            return tutorialCompletedEventData;
        }
        [[nodiscard]] AppsflyerEventData& LoginEventDataEventData() noexcept { return loginEventData; }
        [[nodiscard]] AppsflyerEventData& SessionDuration4500EventData() noexcept {
            return sessionDuration4500EventData;
        }
    };

    // The local notifications the scheduler last triggered and its date.
    class NotificationRecord {
    public:
        explicit NotificationRecord(SaveData& holder) noexcept : holder_(&holder) {}
        // The local-notification records as their JSON array text; none when
        // no list is held.
        [[nodiscard]] const std::optional<std::string>& TriggeredNotifications() const noexcept;
        [[nodiscard]] const std::string& ScheduleDate() const noexcept;
        // Keeps the list (a JSON array text, or none) and the date; saves.
        // Platform::ArgumentException, changing nothing, for a list that is
        // not a JSON array.
        void SaveNotificationData(std::optional<std::string> triggeredNotifications,
                                  std::string scheduleDate);

    private:
        SaveData* holder_;
    };
    // The seen-states of the in-game notifications.
    class InGameNotificationsAlreadyShownRecord {
    public:
        explicit InGameNotificationsAlreadyShownRecord(SaveData& holder) noexcept : holder_(&holder) {}
        [[nodiscard]] const std::optional<std::vector<CustomInGameNotification>>& InGameLocalNotifications()
            const noexcept;
        // True while no list is held.
        [[nodiscard]] bool IsNull() const noexcept;
        // Holds a new empty list; memory only.
        void Initialize();
        // Holds a copy of the list; saves.
        void Save(const std::vector<CustomInGameNotification>& list);

    private:
        SaveData* holder_;
    };

    SaveData();
    ~SaveData() override;

    // Where the currently selected build environment comes from (the start-up
    // installs the router's); Development when none is installed.
    static void SetEnvironmentSource(std::function<Orvex::Core::BuildEnvironment()> source);
    [[nodiscard]] static Orvex::Core::BuildEnvironment CurrentEnvironment();

    // The records of the one instance.
    [[nodiscard]] static LanguageRecord& LanguageData() { return Instance().languageData; }
    [[nodiscard]] static AudioSettingsRecord& AudioSettingsData() { return Instance().audioSettingsData; }
    [[nodiscard]] static PlayerProfileDisplayRecord& PlayerProfileDisplayData() {
        return Instance().playerProfileDisplayData;
    }
    [[nodiscard]] static PlayerTierRecord& TierData() { return Instance().tierData; }
    [[nodiscard]] static SelectedPowersRecord& SelectedPowersData() { return Instance().selectedPowersData; }
    [[nodiscard]] static Services::UserSettingsData& UserSettingsData() {
        return *Instance().userSettingsData;
    }
    [[nodiscard]] static LevelUpRecord& LevelUpData() { return Instance().levelUpData; }
    [[nodiscard]] static SaveCompatibilityRecord& SaveCompatibilityData() {
        return Instance().saveCompatibilityData;
    }
    [[nodiscard]] static PlayerAvatarRecord& PlayerAvatarData() { return Instance().playerAvatarData; }
    [[nodiscard]] static SessionRecord& SessionData() { return Instance().sessionData; }
    [[nodiscard]] static NotificationRecord NotificationData() { return NotificationRecord(Instance()); }
    [[nodiscard]] static RatePopupRecord& RatePopupData() { return Instance().ratePopupData; }
    [[nodiscard]] static InGameNotificationsAlreadyShownRecord InGameNotificationsAlreadyShowedData() {
        return InGameNotificationsAlreadyShownRecord(Instance());
    }
    [[nodiscard]] static InterstitialRecord& InterstitialData() { return Instance().interstitialData; }
    [[nodiscard]] static PrizeRoadRecord& PrizeRoadData() { return Instance().prizeRoadData; }
    [[nodiscard]] static AppRecord& AppData() { return Instance().appData; }
    [[nodiscard]] static AppsflyerRecord& AppsflyerData() { return Instance().appsflyerData; }

    // The whole record as compact text; unknown members of a read text are
    // ignored and missing ones keep their values, and so do members stored
    // as null (a null reference's text). An integer outside its type's range
    // or an enumeration name the type does not have is refused with a logged
    // error and keeps the value too (an unknown outcome: see OutcomeData).
    // FromJsonText throws on a text that is not a JSON object, or with a
    // member of another JSON type than its own.
    [[nodiscard]] std::string ToJsonText() const;
    void FromJsonText(const std::string& text);

    // Save, Load, Peek, Reset and Instance come from the base: a record
    // that cannot be written as text is logged and nothing is stored; a
    // stored text that does not parse is logged and reads as no record.

    // Loads a compatible stored record (done at once); otherwise drops the
    // signed-in user, awaits Reset, and stamps the current environment and
    // the existing-user mark. A damaged stored record (see
    // SaveAndLoadUtility::StoredRecordDamaged) is warned about
    // (DamagedSaveMessage) and reset the same way, except that the user stays
    // signed in. The record (a singleton) outlives the task.
    [[nodiscard]] Platform::Task<void> LoadIfCompatible();
    static constexpr const char* DamagedSaveMessage =
        "[SaveData] The stored record is damaged: it starts afresh, the player stays signed in.";
    // Asks the localization service for the saved language (the device's,
    // localised or with its region, when none is saved) without waiting, sets
    // the sound-event player's switches, then runs the hook when one is set.
    void PostLoad() override;
    void SetPostLoadHook(std::function<void(const SaveData&)> hook) { postLoadHook_ = std::move(hook); }
    // Fresh records in place of all but the application versions and the
    // attribution marks; nothing is saved.
    void ClearCachedInfo();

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
    std::unique_ptr<Services::UserSettingsData> userSettingsData;
    LevelUpRecord levelUpData;
    SaveCompatibilityRecord saveCompatibilityData;
    PlayerAvatarRecord playerAvatarData;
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
    void BindRecords();
    std::function<void(const SaveData&)> postLoadHook_;
};

// Tutorial steps kept as server-synced user settings of the saved record.
class TutorialData {
public:
    TutorialData() = delete;
    // True when the setting reads as a non-zero integer.
    [[nodiscard]] static bool IsFTUEComplete(const std::string& key);
    // Sets the setting to "1" for the server and sends the pending settings.
    static void Complete(const std::string& key);
};

}  // namespace Corvalis::Services

template <>
struct std::hash<Corvalis::Services::BreakConsumable> {
    std::size_t operator()(const Corvalis::Services::BreakConsumable& key) const noexcept {
        return std::hash<std::int32_t>{}(key.Break) * 31u ^ std::hash<std::string>{}(key.ConsumableID);
    }
};
