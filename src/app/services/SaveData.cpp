/*
 * Keeps the local game record in memory, turns it into one JSON text and back, and applies parts
 * of it to the running game. The small records change their own fields and then ask their holder
 * to save, so BindRecords must have run before such a change can reach storage. LoadIfCompatible
 * either loads the stored record or resets it, and PostLoad passes the language and sound choices
 * to their services. ToJsonText and FromJsonText rely on the same member names and must change
 * together. Reward tokens wait in a list until DeleteToken, and match results go to its last
 * entry.
 */
#include "app/services/SaveData.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/services/Base64.h"
#include "app/services/CorvaLocalization.h"
#include "core/audio/AudioManager.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/LocalizationUtils.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "platform/util/WallClock.h"

namespace Corvalis::Services {

using nlohmann::json;

// The first pair of each table is also what an unrecognised text reads as, so the order matters:
// an unknown outcome becomes Win and an unknown performer becomes User. The texts are part of the
// stored format.
NLOHMANN_JSON_SERIALIZE_ENUM(BotMatchOutcome, {{BotMatchOutcome::Win, "Win"},
                                               {BotMatchOutcome::Loss, "Loss"},
                                               {BotMatchOutcome::PlayerLeft, "PlayerLeft"},
                                               {BotMatchOutcome::Draw, "Draw"}})
NLOHMANN_JSON_SERIALIZE_ENUM(PerformerType, {{PerformerType::User, "User"}, {PerformerType::Bot, "Bot"}})

namespace {

// A function-local static is built on first use, so the source can be set from other static
// initialisers without depending on their order. It is empty until SetEnvironmentSource is called.
std::function<Orvex::Core::BuildEnvironment()>& EnvironmentSource() {
    static std::function<Orvex::Core::BuildEnvironment()> source;
    return source;
}

// Reads `name` of `object` into `value` when present; a missing member keeps it.
template <class T>
void Read(const json& object, const char* name, T& value) {
    if (!object.is_object()) return;
    auto found = object.find(name);
    // A member of the wrong type, such as text where a number belongs, makes the conversion throw;
    // only a missing member is passed over quietly.
    if (found != object.end()) found->get_to(value);
}
// Overload for optional members, which tells two cases apart: a missing member keeps the current
// value, while an explicit null empties it.
template <class T>
void Read(const json& object, const char* name, std::optional<T>& value) {
    if (!object.is_object()) return;
    auto found = object.find(name);
    if (found == object.end()) return;
    if (found->is_null())
        value.reset();
    else
        value = found->get<T>();
}

// Writes an empty optional as null instead of leaving the member out, so that the optional
// overload of Read empties it again on loading.
json Nullable(const std::optional<std::string>& value) { return value ? json(*value) : json(nullptr); }

}  // namespace

// A member missing from the JSON takes its value from a default-constructed object. The C++ member
// names become the JSON names, so renaming a member changes the stored format.
#define CORVA_RECORD_JSON(Type, ...) NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Type, __VA_ARGS__)
// These stay outside the unnamed namespace because the JSON library finds the conversions by
// argument-dependent lookup in the namespace of the type.
CORVA_RECORD_JSON(ConsumableUsages, Break, ConsumableID, Rarity, UsedAmount, ValueBeforeUsage,
                  ValueAfterUsage)
CORVA_RECORD_JSON(MatchUsedAbilityInfo, Performer, ProductID, ReadyAmount, TimesPressed, TimesUsed)
CORVA_RECORD_JSON(MatchEquipmentInfo, EquipmentId, EquipmentSlot)
CORVA_RECORD_JSON(MatchBotDetail, BotId, BotDifficulty, BotLevel, MaxStamina)
CORVA_RECORD_JSON(MatchSetResult, PlayerScore, OpponentScore)
CORVA_RECORD_JSON(JumpShotTracker, playerType, JumpShotCount, JumpSmashCount, SuccessfulJumpSmash,
                  UnsuccessfulJumpSmash, ReturnedJumpSmashes)

namespace {

// The key record stores nothing: pairs are {"Key": {}, "Value": {...}} and the
// key is rebuilt from the value's break and consumable, so that every pair
// stays distinct after a reload.
json UsagesToJson(const std::map<BreakConsumable, ConsumableUsages>& usages) {
    // Starts as an explicit array, so an empty map is written as [] and not as null, which
    // UsagesFromJson would ignore.
    json pairs = json::array();
    for (const auto& [key, value] : usages) pairs.push_back({{"Key", json::object()}, {"Value", value}});
    return pairs;
}
// A missing or non-array member leaves the map as it was, while an array, even an empty one,
// replaces it completely.
void UsagesFromJson(const json& object, const char* name,
                    std::map<BreakConsumable, ConsumableUsages>& usages) {
    if (!object.contains(name) || !object[name].is_array()) return;
    usages.clear();
    for (const json& pair : object[name]) {
        // Only the value is needed, since the key is derived from it; a pair without one is
        // skipped and the rest are still read.
        if (!pair.is_object() || !pair.contains("Value")) continue;
        auto value = pair["Value"].get<ConsumableUsages>();
        // Two pairs with the same break and consumable fall on the same key, and the later one
        // wins.
        usages[BreakConsumable{value.Break, value.ConsumableID}] = value;
    }
}

// The names here are the ones OutcomeFromJson looks up. A name changed on one side only would make
// that field fall back to its default on loading, with no error.
json OutcomeToJson(const OutcomeData& o) {
    return {{"RewardToken", o.RewardToken},
            {"Outcome", o.Outcome},
            {"MatchDurationInSeconds", o.MatchDurationInSeconds},
            {"CharacterID", o.CharacterID},
            {"UsedAbilities", o.UsedAbilities},
            {"EquipmentsInfo", o.EquipmentsInfo},
            {"BotDetails", o.BotDetails},
            {"SetResults", o.SetResults},
            {"StaminaBelowThresholdCount", o.StaminaBelowThresholdCount},
            {"ConsumableUsages", UsagesToJson(o.ConsumableUsages)},
            {"OpponentConsumableUsages", UsagesToJson(o.OpponentConsumableUsages)},
            {"JumpShotTrackers", o.JumpShotTrackers},
            {"PlayerRating", o.PlayerRating},
            {"BotRatingPhysical", o.BotRatingPhysical},
            {"BotRatingVisual", o.BotRatingVisual}};
}

// Starts from a default OutcomeData, so a stored entry that lacks some of the fields still loads
// and keeps the defaults for them.
OutcomeData OutcomeFromJson(const json& j) {
    OutcomeData o;
    Read(j, "RewardToken", o.RewardToken);
    Read(j, "Outcome", o.Outcome);
    Read(j, "MatchDurationInSeconds", o.MatchDurationInSeconds);
    Read(j, "CharacterID", o.CharacterID);
    Read(j, "UsedAbilities", o.UsedAbilities);
    Read(j, "EquipmentsInfo", o.EquipmentsInfo);
    Read(j, "BotDetails", o.BotDetails);
    Read(j, "SetResults", o.SetResults);
    Read(j, "StaminaBelowThresholdCount", o.StaminaBelowThresholdCount);
    UsagesFromJson(j, "ConsumableUsages", o.ConsumableUsages);
    UsagesFromJson(j, "OpponentConsumableUsages", o.OpponentConsumableUsages);
    Read(j, "JumpShotTrackers", o.JumpShotTrackers);
    Read(j, "PlayerRating", o.PlayerRating);
    Read(j, "BotRatingPhysical", o.BotRatingPhysical);
    Read(j, "BotRatingVisual", o.BotRatingVisual);
    return o;
}

}  // namespace

// Gives the local time with seven decimals of a second and the UTC offset. For example,
// 23:30:15.1234567 UTC on 5 March 2024 with an offset of two hours gives
// "2024-03-06T01:30:15.1234567+02:00".
std::string LocalNowIso() {
    const Platform::IWallClock& clock = Platform::WallClock::Current();
    const auto offset = clock.LocalUtcOffset();
    // The unit is 100 nanoseconds, ten million to the second, which is what fills exactly seven
    // decimals below. Adding the offset first lets the date roll over at local midnight, not at
    // UTC midnight.
    const auto local = std::chrono::floor<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
                           clock.UtcNow().time_since_epoch()) +
                       offset;
    // Rounds down, not toward zero, so the time since midnight stays between zero and one day even
    // for moments before 1970.
    const std::chrono::sys_days day{std::chrono::floor<std::chrono::days>(local)};
    const std::chrono::year_month_day date(day);
    const auto sinceMidnight = local - day.time_since_epoch();
    const std::chrono::hh_mm_ss time(sinceMidnight);
    // What is left after taking off the whole seconds, as a count of 100-nanosecond units; the
    // format pads it with zeros to seven digits.
    const auto ticks = (sinceMidnight - std::chrono::floor<std::chrono::seconds>(sinceMidnight)).count();
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(offset).count();
    // The sign is printed apart from the digits, because an offset of -30 minutes has zero whole
    // hours and would otherwise lose its minus. An offset of -210 minutes prints as -03:30.
    const long absMinutes = minutes < 0 ? -minutes : minutes;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%07lld%c%02ld:%02ld",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
                  static_cast<long long>(ticks), minutes < 0 ? '-' : '+', absMinutes / 60, absMinutes % 60);
    return text;
}

// ResetRecords does not bind again, so saving after a reset relies on the assignments there
// leaving each record's holder in place.
SaveData::SaveData() {
    BindRecords();
    ResetRecords();
}

// Gives the records that save themselves a way back to this object. A new record type whose
// setters call SaveHolder has to be added here, or its changes stay in memory without any error.
void SaveData::BindRecords() {
    for (Record* record : std::initializer_list<Record*>{
             &languageData, &audioSettingsData, &playerProfileDisplayData, &tierData, &selectedPowersData,
             &levelUpData, &saveCompatibilityData, &playerAvatarData, &sessionData, &ratePopupData,
             &interstitialData, &prizeRoadData, &appData, &appsflyerData.tutorialCompletedEventData,
             &appsflyerData.loginEventData, &appsflyerData.sessionDuration4500EventData}) {
        record->holder_ = this;
    }
}

// Puts the members back to their starting values without calling Save. The app version history and
// the sent marks in appsflyerData are not touched, so they outlast a clear.
void SaveData::ResetRecords() {
    languageData = {};
    audioSettingsData = {};
    playerProfileDisplayData = {};
    tierData = {};
    powersWindowLevelData = {};
    rewardTokenOutcomes.clear();
    selectedPowersData = {};
    // Null on the constructor's call, when there is no settings object yet. Later calls carry the
    // request sender over to the new object.
    IUserSettingsRequests* requests = userSettingsData ? userSettingsData->Requests() : nullptr;
    // The old settings object is destroyed here, so a reference or pointer to it must not be kept
    // across a reset.
    userSettingsData = std::make_unique<Services::UserSettingsData>(requests, [this] { Save(); });
    levelUpData = {};
    saveCompatibilityData = {};
    // Cleared in place and not assigned anew, because this record is subscribed to profile updates
    // with a handler that holds its address.
    playerAvatarData.ClearCache();
    sessionData = {};
    triggeredNotificationsJson.reset();
    scheduleDate = MinDateTime;
    ratePopupData = {};
    inGameLocalNotifications.reset();
    interstitialData = {};
    prizeRoadData = {};
}

SaveData::~SaveData() = default;

// The source is shared by the whole process, not kept per SaveData object; setting it again
// replaces the earlier one.
void SaveData::SetEnvironmentSource(std::function<Orvex::Core::BuildEnvironment()> source) {
    EnvironmentSource() = std::move(source);
}

// Answers Development as long as no source has been set, so the source must be in place before
// LoadIfCompatible compares environments.
Orvex::Core::BuildEnvironment SaveData::CurrentEnvironment() {
    return EnvironmentSource() ? EnvironmentSource()() : Orvex::Core::BuildEnvironment::Development;
}

// Writes each section by the name FromJsonText reads. playerAvatarData is written as an empty
// object because its levels are kept among the user settings, under one key per tab.
std::string SaveData::ToJsonText() const {
    // Null means that the list was never initialised and [] that it was but holds nothing. IsNull
    // depends on this difference surviving a reload.
    json notifications = json(nullptr);
    if (inGameLocalNotifications) {
        notifications = json::array();
        for (const auto& n : *inGameLocalNotifications) {
            notifications.push_back(
                {{"Id", n.Id}, {"GroupTag", n.GroupTag}, {"IsAlreadySeen", n.IsAlreadySeen}});
        }
    }
    json outcomes = json::array();
    for (const OutcomeData& outcome : rewardTokenOutcomes) outcomes.push_back(OutcomeToJson(outcome));
    // The notifications are held as JSON text and parsed here, so they are stored as a nested
    // array and not as a quoted string. Text that is not valid JSON would throw, which is why
    // SaveNotificationData checks it on the way in.
    json triggered = triggeredNotificationsJson ? json::parse(*triggeredNotificationsJson) : json(nullptr);
    // A braced list made up only of name and value pairs becomes a JSON object; an element of
    // another shape would turn that whole list into an array.
    const json record = {
        {"languageData", {{"selectedLanguage", languageData.selectedLanguage}}},
        {"audioSettingsData",
         {{"effectsEnabled", audioSettingsData.effectsEnabled},
          {"musicEnabled", audioSettingsData.musicEnabled}}},
        {"playerProfileDisplayData",
         {{"lastDisplayedLevel", playerProfileDisplayData.lastDisplayedLevel},
          {"lastDisplayedXP", playerProfileDisplayData.lastDisplayedXP}}},
        {"tierData", {{"lastLevelUnlockSeenOnTierSelector", tierData.lastLevelUnlockSeenOnTierSelector}}},
        {"powersWindowLevelData",
         {{"lastLevelUnlockSeenOnPowersWindow", powersWindowLevelData.lastLevelUnlockSeenOnPowersWindow}}},
        {"rewardTokenClaimAttemptData", {{"rewardTokenOutcomes", outcomes}}},
        {"selectedPowersData",
         {{"selectedPowers", selectedPowersData.selectedPowers},
          {"needToSendToServer", selectedPowersData.needToSendToServer}}},
        {"userSettingsData",
         {{"UserSettings", userSettingsData->UserSettings},
          {"needToSendToServer", userSettingsData->needToSendToServer}}},
        {"levelUpData", {{"isPendingLevelUpAnimation", levelUpData.isPendingLevelUpAnimation}}},
        {"saveCompatibilityData",
         {{"lastUsedBuildEnvironment",
           Orvex::Core::BuildEnvironmentName(saveCompatibilityData.lastUsedBuildEnvironment)},
          {"existingUser", saveCompatibilityData.existingUser}}},
        {"playerAvatarData", json::object()},
        {"sessionData",
         {{"forceLoginScreen", sessionData.forceLoginScreen},
          {"hasSeenSoftUpgrade", sessionData.hasSeenSoftUpgrade},
          {"totalSessionInSeconds", sessionData.totalSessionInSeconds}}},
        {"metricsData", json::object()},
        {"notificationData", {{"triggeredNotifications", triggered}, {"scheduleDate", scheduleDate}}},
        {"ratePopupData",
         {{"currentVersion", ratePopupData.currentVersion},
          {"numberOfTriesInVersion", ratePopupData.numberOfTriesInVersion},
          {"requiredMatchesToTrigger", ratePopupData.requiredMatchesToTrigger}}},
        {"inGameNotificationsAlreadyShowedData", {{"inGameLocalNotifications", notifications}}},
        {"interstitialData",
         {{"dateTime", interstitialData.dateTime},
          {"amountShowedToday", interstitialData.amountShowedToday}}},
        {"prizeRoadData",
         {{"lastTimeShown", prizeRoadData.lastTimeShown},
          {"alreadyShownToday", prizeRoadData.alreadyShownToday}}},
        {"appData",
         {{"previousAppVersion", Nullable(appData.previousAppVersion)},
          {"lastAppVersion", Nullable(appData.lastAppVersion)}}},
        {"appsflyerData",
         {{"tutorialCompletedEventData", {{"isSent", appsflyerData.tutorialCompletedEventData.isSent}}},
          {"loginEventData", {{"isSent", appsflyerData.loginEventData.isSent}}},
          {"sessionDuration4500EventData", {{"isSent", appsflyerData.sessionDuration4500EventData.isSent}}}}},
    };
    // dump throws on strings that are not valid UTF-8, so raw bytes have to be encoded before they
    // enter the record, as reward tokens are.
    return record.dump();
}

// Lays the stored values over the current ones: sections and members that are missing keep what
// they have, so older records still load. Text that is not JSON, or a member of the wrong type,
// throws, and the members read before that point have already changed.
void SaveData::FromJsonText(const std::string& text) {
    const json record = json::parse(text);
    if (!record.is_object())
        throw json::type_error::create(302, "the stored record is not an object", nullptr);
    // A named object, because the lambda returns references and a temporary empty object would be
    // gone before the caller used it.
    const json none = json::object();
    // A section that is absent or not an object counts as empty, so the reads from it change
    // nothing.
    const auto member = [&](const char* name) -> const json& {
        auto found = record.find(name);
        return found != record.end() && found->is_object() ? *found : none;
    };
    Read(member("languageData"), "selectedLanguage", languageData.selectedLanguage);
    Read(member("audioSettingsData"), "effectsEnabled", audioSettingsData.effectsEnabled);
    Read(member("audioSettingsData"), "musicEnabled", audioSettingsData.musicEnabled);
    Read(member("playerProfileDisplayData"), "lastDisplayedLevel",
         playerProfileDisplayData.lastDisplayedLevel);
    Read(member("playerProfileDisplayData"), "lastDisplayedXP", playerProfileDisplayData.lastDisplayedXP);
    Read(member("tierData"), "lastLevelUnlockSeenOnTierSelector", tierData.lastLevelUnlockSeenOnTierSelector);
    Read(member("powersWindowLevelData"), "lastLevelUnlockSeenOnPowersWindow",
         powersWindowLevelData.lastLevelUnlockSeenOnPowersWindow);
    const json& tokens = member("rewardTokenClaimAttemptData");
    // The contains test comes first because operator[] on a constant JSON object requires the name
    // to exist.
    if (tokens.contains("rewardTokenOutcomes") && tokens["rewardTokenOutcomes"].is_array()) {
        rewardTokenOutcomes.clear();
        for (const json& outcome : tokens["rewardTokenOutcomes"])
            rewardTokenOutcomes.push_back(OutcomeFromJson(outcome));
    }
    Read(member("selectedPowersData"), "selectedPowers", selectedPowersData.selectedPowers);
    Read(member("selectedPowersData"), "needToSendToServer", selectedPowersData.needToSendToServer);
    Read(member("userSettingsData"), "UserSettings", userSettingsData->UserSettings);
    Read(member("userSettingsData"), "needToSendToServer", userSettingsData->needToSendToServer);
    Read(member("levelUpData"), "isPendingLevelUpAnimation", levelUpData.isPendingLevelUpAnimation);
    std::string environment;
    Read(member("saveCompatibilityData"), "lastUsedBuildEnvironment", environment);
    // The environment is stored by name. A name that cannot be parsed leaves the environment as it
    // was instead of failing the whole load.
    if (auto parsed = Orvex::Core::ParseBuildEnvironment(environment)) {
        saveCompatibilityData.lastUsedBuildEnvironment = *parsed;
    }
    Read(member("saveCompatibilityData"), "existingUser", saveCompatibilityData.existingUser);
    Read(member("sessionData"), "forceLoginScreen", sessionData.forceLoginScreen);
    Read(member("sessionData"), "hasSeenSoftUpgrade", sessionData.hasSeenSoftUpgrade);
    Read(member("sessionData"), "totalSessionInSeconds", sessionData.totalSessionInSeconds);
    const json& notification = member("notificationData");
    if (notification.contains("triggeredNotifications")) {
        const json& triggered = notification["triggeredNotifications"];
        // An explicit null empties the list, whereas a section without the member leaves it alone.
        if (triggered.is_null())
            triggeredNotificationsJson.reset();
        else
            triggeredNotificationsJson = triggered.dump();
    }
    Read(notification, "scheduleDate", scheduleDate);
    Read(member("ratePopupData"), "currentVersion", ratePopupData.currentVersion);
    Read(member("ratePopupData"), "numberOfTriesInVersion", ratePopupData.numberOfTriesInVersion);
    Read(member("ratePopupData"), "requiredMatchesToTrigger", ratePopupData.requiredMatchesToTrigger);
    const json& shown = member("inGameNotificationsAlreadyShowedData");
    if (shown.contains("inGameLocalNotifications")) {
        const json& list = shown["inGameLocalNotifications"];
        // Null, which ToJsonText writes for a list that was never initialised, ends up here along
        // with other values that are not arrays.
        if (!list.is_array()) {
            inGameLocalNotifications.reset();
        } else {
            inGameLocalNotifications.emplace();
            for (const json& n : list) {
                // An element that is not an object still adds an entry, with default values, since
                // Read ignores such elements.
                CustomInGameNotification entry;
                Read(n, "Id", entry.Id);
                Read(n, "GroupTag", entry.GroupTag);
                Read(n, "IsAlreadySeen", entry.IsAlreadySeen);
                inGameLocalNotifications->push_back(std::move(entry));
            }
        }
    }
    Read(member("interstitialData"), "dateTime", interstitialData.dateTime);
    Read(member("interstitialData"), "amountShowedToday", interstitialData.amountShowedToday);
    Read(member("prizeRoadData"), "lastTimeShown", prizeRoadData.lastTimeShown);
    Read(member("prizeRoadData"), "alreadyShownToday", prizeRoadData.alreadyShownToday);
    Read(member("appData"), "previousAppVersion", appData.previousAppVersion);
    Read(member("appData"), "lastAppVersion", appData.lastAppVersion);
    const json& appsflyer = member("appsflyerData");
    // Each event has its own small object holding isSent; an event that is not in the stored
    // record keeps its current mark.
    const auto mark = [&](const char* name, AppsflyerEventData& data) {
        if (appsflyer.contains(name)) Read(appsflyer[name], "isSent", data.isSent);
    };
    mark("tutorialCompletedEventData", appsflyerData.tutorialCompletedEventData);
    mark("loginEventData", appsflyerData.loginEventData);
    mark("sessionDuration4500EventData", appsflyerData.sessionDuration4500EventData);
}

// Judges compatibility on the separate object that Peek returns, before this one is loaded. No
// stored record, or one from an incompatible environment, leads to a reset. Both paths finish by
// flagging the user as existing.
Platform::Task<void> SaveData::LoadIfCompatible() {
    std::unique_ptr<SaveData> stored = Peek();
    if (stored != nullptr && stored->saveCompatibilityData.IsCompatible(CurrentEnvironment())) {
        Platform::Log::Info("Save compatible: loading the save data");
        Load();
        FlagExistingUser();
        co_return;
    }
    Platform::Log::Info("Incompatible Save: resetting the save data");
    Platform::Task<void> reset = Reset();
    co_await reset;
    // Comes after the awaited reset, so that the environment is written into the fresh record;
    // stamped earlier, the reset would put it back to its default.
    SetLastUsedBuildEnvironmentToCurrent();
    FlagExistingUser();
}

namespace {

// The switches of the sound-event player; nothing once it is gone at quit.
void ApplySoundSwitch(bool effects, bool on) {
    Orvex::Audio::AudioManager* manager = Orvex::Audio::AudioManager::Instance();
    if (manager == nullptr) return;
    if (effects)
        manager->SetSoundFXEnabled(on);
    else
        manager->SetMusicEnabled(on);
}

}  // namespace

// Passes the loaded choices on to the running game. It reads the record but does not change it,
// apart from what the hook may do.
void SaveData::PostLoad() {
    // A failure with the language is only logged, so the sound switches and the hook below still
    // run.
    try {
        std::optional<std::string> language = languageData.selectedLanguage;
        // No saved language means that the device's language decides. The result is not written
        // back, so as long as the player has chosen none, the device is asked again on each call.
        if (language->empty()) {
            language = CorvaLocalization::GetLocalizedLanguage(
                Orvex::Localization::LocalizationUtils::GetSystemLanguageComponents().LanguageCode, nullptr);
        }
        // Not awaited: the texts follow once the language is built.
        if (language) (void)Orvex::Localization::LocalizationService::ChangeLanguageAsync(*language);
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string("[SaveData] The saved language could not be applied: ") +
                             error.what());
    }
    ApplySoundSwitch(true, audioSettingsData.effectsEnabled);
    ApplySoundSwitch(false, audioSettingsData.musicEnabled);
    // Runs last, when the language change has been requested and the sound switches are set. The
    // hook may be empty.
    if (postLoadHook_) postLoadHook_(*this);
}

void SaveData::ClearCachedInfo() { ResetRecords(); }

void SaveData::SetLanguage(const std::string& code) { languageData.SetLanguage(code); }

void SaveData::SetAppVersion(const std::string& version) { appData.SetAppVersion(version); }

// Adds an entry for a match whose result is not known yet. The raw bytes become Base64, which
// makes the token plain text that can be compared and written to JSON. A token already in the list
// is ignored, so receiving it twice adds one entry.
void SaveData::HandleBotMatchTokenReceived(const std::string& tokenBytes) {
    const std::string token = ToBase64(tokenBytes);
    if (AlreadyContainsToken(token)) return;
    OutcomeData outcome;
    outcome.RewardToken = token;
    // The entry counts as a match the player left until SaveMatchAnalyticsToLastToken puts the
    // real result in its place.
    outcome.Outcome = BotMatchOutcome::PlayerLeft;
    outcome.PlayerRating = outcome.BotRatingPhysical = outcome.BotRatingVisual = 0;
    rewardTokenOutcomes.push_back(std::move(outcome));
}

bool SaveData::AlreadyContainsToken(const std::string& base64Token) const {
    return std::ranges::any_of(rewardTokenOutcomes,
                               [&](const OutcomeData& o) { return o.RewardToken == base64Token; });
}

// Replaces everything in the newest entry except its token; the token in the argument is ignored.
// With a last entry of token A and PlayerLeft, an outcome of Win after 95 seconds leaves token A,
// Win and 95. With an empty list nothing happens and nothing is saved.
void SaveData::SaveMatchAnalyticsToLastToken(const OutcomeData& outcome) {
    if (rewardTokenOutcomes.empty()) return;
    OutcomeData& last = rewardTokenOutcomes.back();
    // Taken out before the assignment below, which would overwrite it.
    std::string token = std::move(last.RewardToken);
    last = outcome;
    last.RewardToken = std::move(token);
    Save();
}

// Drops the entries with invalid tokens, then returns a copy of the newest one left. The entry
// stays in the list until DeleteToken removes it, so calling again gives the same one. From A, an
// invalid B and C it returns C and keeps A and C; once C is deleted it returns A.
std::optional<OutcomeData> SaveData::GetNextStoredToken() {
    const auto removed =
        std::erase_if(rewardTokenOutcomes, [](const OutcomeData& o) { return !IsTokenValid(o); });
    // Saves only if something was dropped, so an ordinary query does not write the record.
    if (removed > 0) Save();
    if (rewardTokenOutcomes.empty()) return std::nullopt;
    return rewardTokenOutcomes.back();
}

// Expects the Base64 form kept in RewardToken, not the raw bytes. An unknown token removes
// nothing, but the record is still saved.
void SaveData::DeleteToken(const std::string& base64Token) {
    std::erase_if(rewardTokenOutcomes, [&](const OutcomeData& o) { return o.RewardToken == base64Token; });
    Save();
}

void SaveData::SetLastUsedBuildEnvironmentToCurrent() {
    saveCompatibilityData.SetLastUsedBuildEnvironmentToCurrent();
}

void SaveData::FlagExistingUser() { saveCompatibilityData.FlagExistingUser(); }

// ---- the records' operations ----

void SaveData::Record::SaveHolder() const {
    // A record that was never bound has no holder; its setters then change only memory.
    if (holder_ != nullptr) holder_->Save();
}

// Only stores the choice. Switching the running game's language is left to PostLoad or to the
// caller.
void SaveData::LanguageRecord::SetLanguage(const std::string& code) {
    selectedLanguage = code;
    SaveHolder();
}

void SaveData::AudioSettingsRecord::SetEffectsEnabled(bool on) {
    effectsEnabled = on;
    // Switches the running sound player at once, so the change is heard without a reload; PostLoad
    // does the same for the stored value.
    ApplySoundSwitch(true, on);
    SaveHolder();
}

void SaveData::AudioSettingsRecord::SetMusicEnabled(bool on) {
    musicEnabled = on;
    ApplySoundSwitch(false, on);
    SaveHolder();
}

void SaveData::PlayerProfileDisplayRecord::SetLastDisplayedLevel(std::uint32_t value) {
    lastDisplayedLevel = value;
    SaveHolder();
}

void SaveData::PlayerProfileDisplayRecord::SetLastDisplayedXP(std::uint32_t value) {
    lastDisplayedXP = value;
    SaveHolder();
}

// Takes the level as given, even one below the stored level, unlike the avatar record's cache,
// which keeps the highest.
void SaveData::PlayerTierRecord::UpdateLastLevelUnlockSeenOnTierSelector(std::uint32_t level) {
    lastLevelUnlockSeenOnTierSelector = level;
    SaveHolder();
}

// Decides which side wins. A local selection still waiting to be sent is added to the outgoing
// list and the server's settings are ignored; otherwise the server's slots replace the local
// selection.
void SaveData::SelectedPowersRecord::UpdatePowerSlots(const UserProfileData::SettingsNs& settings,
                                                      UserProfileData::KVList& list) {
    if (needToSendToServer) {
        SaveHolder();
        needToSendToServer = false;
        UserProfileData::AppendPowerSlots(selectedPowers, list);
        return;
    }
    // Without a slot map from the server the local selection stays, while an empty map clears it.
    if (!settings.SlotIndexToProductId) return;
    selectedPowers.clear();
    // The map is ordered by slot index.
    for (const auto& [slot, productId] : *settings.SlotIndexToProductId) selectedPowers.push_back(productId);
}

void SaveData::LevelUpRecord::SetPendingLevelUpAnimation(bool on) {
    isPendingLevelUpAnimation = on;
    SaveHolder();
}

void SaveData::SaveCompatibilityRecord::SetLastUsedBuildEnvironmentToCurrent() {
    lastUsedBuildEnvironment = CurrentEnvironment();
    SaveHolder();
}

// Only ever sets the flag; it goes back to its default through ResetRecords.
void SaveData::SaveCompatibilityRecord::FlagExistingUser() {
    existingUser = true;
    SaveHolder();
}

namespace {

// Turns a tab into an index of the level cache and throws for values outside 0 to TabCount - 1.
// Some callers discard the result and use it purely as that check.
std::size_t TabIndex(Corvalis::Characters::TabID tab) {
    const auto index = static_cast<std::int32_t>(tab);
    if (index < 0 || index >= static_cast<std::int32_t>(SaveData::PlayerAvatarRecord::TabCount))
        throw Platform::ArgumentOutOfRangeException("TabID not recognized");
    return static_cast<std::size_t>(index);
}

// Accepts only text that is a whole unsigned 32-bit number: "12" gives 12, while "", "12a", "-1",
// " 1" and "4294967296" give nothing.
std::optional<std::uint32_t> ParseUnsigned(const std::string& text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character it cannot use, so the end position has to be
    // compared to reject trailing text.
    if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

// Follows the server's profile from construction on. The handler holds this record's address, so
// the record must not be moved or copied elsewhere while subscribed.
SaveData::PlayerAvatarRecord::PlayerAvatarRecord() {
    using Orvex::Corvalis::Events::Network::OnUserProfileUpdateEvent;
    profileUpdates_ = Orvex::Core::GlobalEventDispatcher::Subscribe<OnUserProfileUpdateEvent>(
        [this](const OnUserProfileUpdateEvent& event) {
            // An update without a profile, or without settings in it, leaves the cache unchanged.
            if (event.UserProfile && event.UserProfile->Settings) ReadSettings(*event.UserProfile->Settings);
        });
}

SaveData::PlayerAvatarRecord::~PlayerAvatarRecord() = default;

std::string SaveData::PlayerAvatarRecord::TabIDToUserSettingsKey(Corvalis::Characters::TabID tab) {
    (void)TabIndex(tab);
    return Services::UserSettingsData::LastUnlockedTierLevelKey(tab);
}

// The level held in memory, which may be ahead of the one LastUnlockedItemTierLevel reads from the
// user settings until SaveUnlockedItemTierLevel is called.
std::uint32_t SaveData::PlayerAvatarRecord::CachedLevel(Corvalis::Characters::TabID tab) const {
    return cachedLastUnlockedItemTierLevel.at(TabIndex(tab));
}

// The cached level can only rise here: with 3 cached, a 2 leaves 3 and a 5 makes it 5. Nothing is
// saved yet.
void SaveData::PlayerAvatarRecord::CacheUnlockedItemTierLevel(Corvalis::Characters::TabID tab,
                                                              std::uint32_t level) {
    std::uint32_t& cached = cachedLastUnlockedItemTierLevel.at(TabIndex(tab));
    cached = std::max(cached, level);
}

// Reads the level from the holder's user settings, not from the cache, and gives 0 if the record
// has no holder.
std::uint32_t SaveData::PlayerAvatarRecord::LastUnlockedItemTierLevel(Corvalis::Characters::TabID tab) const {
    (void)TabIndex(tab);
    return Holder() != nullptr ? Holder()->userSettingsData->LastUnlockedItemTierLevel(tab) : 0u;
}

// Copies the cached level into the user settings if the two differ, so repeated calls cause no
// needless writes. With 4 cached and 3 stored it writes "4"; once both are 4 it does nothing.
void SaveData::PlayerAvatarRecord::SaveUnlockedItemTierLevel(Corvalis::Characters::TabID tab) {
    const std::uint32_t cached = CachedLevel(tab);
    if (Holder() == nullptr || LastUnlockedItemTierLevel(tab) == cached) return;
    Holder()->userSettingsData->SetUserSetting(TabIDToUserSettingsKey(tab), std::to_string(cached), true);
}

// The server's level replaces the cached one even if it is lower, unlike
// CacheUnlockedItemTierLevel. The cache is indexed without a range check, so it must already have
// TabCount entries, which ClearCache gives it.
void SaveData::PlayerAvatarRecord::ReadSettings(const UserProfileData::SettingsNs& settings) {
    for (std::size_t index = 0; index < TabCount; ++index) {
        const std::string key = TabIDToUserSettingsKey(static_cast<Corvalis::Characters::TabID>(index));
        auto found = settings.UserSettingsNs.find(key);
        // A setting that is absent or empty says nothing about the tab, so its cached level stays.
        if (found == settings.UserSettingsNs.end() || found->second.empty()) continue;
        if (std::optional<std::uint32_t> level = ParseUnsigned(found->second)) {
            cachedLastUnlockedItemTierLevel[index] = *level;
        } else {
            // A malformed value costs only its own tab; the loop goes on with the others.
            Platform::Log::Warning("[SaveData] Skipped the setting " + key + ": \"" + found->second +
                                   "\" is not an unsigned integer.");
        }
    }
}

// Sets the size as well as the values: one entry per tab, each at level 1.
void SaveData::PlayerAvatarRecord::ClearCache() { cachedLastUnlockedItemTierLevel.assign(TabCount, 1); }

void SaveData::SessionRecord::SetForceLoginScreen(bool on) {
    forceLoginScreen = on;
    SaveHolder();
}

void SaveData::SessionRecord::SetHasSeenSoftUpgrade(bool on) {
    hasSeenSoftUpgrade = on;
    SaveHolder();
}

void SaveData::SessionRecord::AddSecondsToSession(std::int32_t seconds) {
    // Added in 64 bits, since overflow of a signed 32-bit sum is undefined, and then limited to
    // the 32-bit range. For example, 2147483640 plus 60 is 2147483700, which is stored as
    // 2147483647.
    const std::int64_t total = std::int64_t{totalSessionInSeconds} + seconds;
    totalSessionInSeconds = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        total, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    SaveHolder();
}

void SaveData::RatePopupRecord::SetRequiredMatchesToTrigger(std::int32_t count) {
    requiredMatchesToTrigger = count;
    SaveHolder();
}

// The version and its count are set together, so that a count is never paired with another
// version.
void SaveData::RatePopupRecord::SetNumberOfTriesInVersion(const std::string& version, std::int32_t count) {
    currentVersion = version;
    numberOfTriesInVersion = count;
    SaveHolder();
}

void SaveData::InterstitialRecord::IncreaseInterstitialsCount() {
    // Stops at the largest value, because going past it would be signed overflow.
    if (amountShowedToday < std::numeric_limits<std::int32_t>::max()) ++amountShowedToday;
    SaveHolder();
}

// Starts a new count and stamps it with the current local time. It does not check whether the day
// has changed; that decision is the caller's.
void SaveData::InterstitialRecord::ResetNumberOfInterstitialShowedToday() {
    dateTime = LocalNowIso();
    amountShowedToday = 0;
    SaveHolder();
}

void SaveData::PrizeRoadRecord::SetShown() {
    alreadyShownToday = true;
    SaveHolder();
}

// The time is stamped here, when the mark is cleared, and not in SetShown.
void SaveData::PrizeRoadRecord::ResetShownToday() {
    lastTimeShown = LocalNowIso();
    alreadyShownToday = false;
    SaveHolder();
}

// Keeps the current version and the one before it. Starting with 1.0 gives previous 1.0 and last
// 1.0; then 1.1 gives 1.0 and 1.1; then 1.2 gives 1.1 and 1.2.
void SaveData::AppRecord::SetAppVersion(const std::string& version) {
    const auto empty = [](const std::optional<std::string>& v) { return !v || v->empty(); };
    if (empty(previousAppVersion)) previousAppVersion = version;
    // The last version moves to previous only when a different one arrives, so starting 1.2 again
    // leaves 1.1 as previous.
    if (!empty(lastAppVersion) && lastAppVersion != previousAppVersion && *lastAppVersion != version) {
        previousAppVersion = lastAppVersion;
    }
    lastAppVersion = version;
    SaveHolder();
}

// The mark is saved with the record and read back on loading, so it still holds after a restart.
void SaveData::AppsflyerEventData::MarkAsSent() {
    isSent = true;
    SaveHolder();
}

// The data lives in the SaveData object and this record is only a view of it, so the holder must
// be set. The returned reference follows later changes to the list.
const std::optional<std::string>& SaveData::NotificationRecord::TriggeredNotifications() const noexcept {
    return holder_->triggeredNotificationsJson;
}

const std::string& SaveData::NotificationRecord::ScheduleDate() const noexcept {
    return holder_->scheduleDate;
}

// Replaces the list and its date together and saves once. The text is checked before anything is
// changed, so a rejected list leaves the earlier data as it was; no list at all is accepted and
// stored as null.
void SaveData::NotificationRecord::SaveNotificationData(std::optional<std::string> triggeredNotifications,
                                                        std::string scheduleDate) {
    if (triggeredNotifications) {
        // With exceptions turned off, text that cannot be parsed comes back as a discarded value,
        // which the next check turns into the same error as JSON that is not an array.
        const json list = json::parse(*triggeredNotifications, nullptr, false);
        if (list.is_discarded() || !list.is_array())
            throw Platform::ArgumentException("The triggered notifications are not a JSON array.");
        triggeredNotifications = list.dump();
    }
    holder_->triggeredNotificationsJson = std::move(triggeredNotifications);
    holder_->scheduleDate = std::move(scheduleDate);
    holder_->Save();
}

const std::optional<std::vector<SaveData::CustomInGameNotification>>&
SaveData::InGameNotificationsAlreadyShownRecord::InGameLocalNotifications() const noexcept {
    return holder_->inGameLocalNotifications;
}

// True only while the list was never initialised; an initialised list without entries is not null.
bool SaveData::InGameNotificationsAlreadyShownRecord::IsNull() const noexcept {
    return !holder_->inGameLocalNotifications.has_value();
}

// Leaves an empty list in place, dropping entries that were there, and does not save; the Save
// below does.
void SaveData::InGameNotificationsAlreadyShownRecord::Initialize() {
    holder_->inGameLocalNotifications.emplace();
}

// The given list replaces the stored one as a whole, so entries to be kept must be part of it.
void SaveData::InGameNotificationsAlreadyShownRecord::Save(
    const std::vector<CustomInGameNotification>& list) {
    holder_->inGameLocalNotifications = list;
    holder_->Save();
}

// Complete means that the whole setting is a non-zero 32-bit number: "1" counts, while a setting
// that is empty, "0" or "1x" does not.
bool TutorialData::IsFTUEComplete(const std::string& key) {
    const std::string value = SaveData::UserSettingsData().GetUserSetting(key);
    std::int32_t number = 0;
    const char* end = value.data() + value.size();
    auto [ptr, error] = std::from_chars(value.data(), end, number);
    return !value.empty() && error == std::errc() && ptr == end && number != 0;
}

// Writes the "1" that IsFTUEComplete accepts. The value is set before the settings are stored on
// the server, so that it is among them.
void TutorialData::Complete(const std::string& key) {
    Services::UserSettingsData& settings = SaveData::UserSettingsData();
    settings.SetUserSetting(key, "1", true);
    settings.StoreSettingsOnServer();
}

}  // namespace Corvalis::Services
