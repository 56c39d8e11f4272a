/*
 * Builds the bot opponent for a match and keeps the last one for later callers. CreateBotState
 * drives it: it reads the level range, picks a character and fits its level to a target rating,
 * draws a shown profile, and packs that profile with a difficulty into the returned state. The
 * character, its avatar and the profile live in members that the next creation replaces and Forget
 * clears. The steps depend on their order, because the profile needs the level range and the
 * rating fit needs the stored character and avatar.
 */
#include "match/bots/BotMatcher.h"

#include <algorithm>

#include "characters/BotStatsGenerator.h"
#include "characters/CharacterData.h"
#include "characters/CorvaAvatar.h"
#include "core/config/ConfigurationService.h"
#include "core/localization/LocalizationService.h"
#include "match/bots/BotGeneration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "services/WinStreakUpdater.h"
#include "simulation/bots/BotState.h"
#include "tables/GameTables.h"

namespace Corvalis::Match {

namespace {

using Configuration::TierInfoEntity;
using Orvex::Configuration::ConfigurationService;

// A text cell without a value reads as "", so such a row matches only an empty tier id.
std::string MatcherTextOf(const Orvex::Configuration::Text& text) { return text.value_or(std::string()); }

}  // namespace

BotMatcher::BotMatcher() {
    // The avatar holds engine-owned characters and pieces: it goes with the engine.
    static const bool registered = [] {
        // The static initialiser runs once per process, so the hook is registered a single time.
        // It captures nothing and looks the singleton up when it runs.
        Platform::Engine::RegisterTeardownHook([] { BotMatcher::Instance().Forget(); });
        return true;
    }();
    (void)registered;
}

// Only references are dropped here; unlike a replacement, nothing calls Destroy on the character.
// previousBotId and botLevelRange keep their values.
void BotMatcher::Forget() noexcept {
    botCorvaAvatar.reset();
    lastProfile.reset();
    characterBotData.Reset();
    botCharacterId = DefaultBotCharacterId;
}
BotMatcher::~BotMatcher() = default;

float BotMatcher::GetRatingForBot(const std::string& tierId, std::int32_t winStreak, bool& isLowerLimit) {
    return Characters::BotStatsGenerator::GetRatingForBot(tierId, winStreak, isLowerLimit);
}

// With limits -3, 0 and 4, a streak of 2 takes the row of 0, a streak of 0 takes -3 because the
// limit must be strictly below, and a streak of -5 has no row below it and falls back to -3.
std::string BotMatcher::GetTierDifficulty(const std::string& tierId) const {
    Services::WinStreakUpdater* streaks = Services::WinStreakUpdater::Instance();
    // Without a streak service the streak counts as 0.
    const std::int32_t streak = streaks != nullptr ? streaks->GetDegradedStreakForTier(tierId) : 0;
    const auto table = ConfigurationService::Get<Configuration::BotTierWinStreaks>();
    if (table == nullptr) return {};
    const Configuration::BotTierWinStreak* best = nullptr;
    const Configuration::BotTierWinStreak* lowest = nullptr;
    for (const auto& entry : *table) {
        const auto& row = *entry.Row;
        if (MatcherTextOf(row.TierId()) != tierId) continue;
        // The lowest row is tracked before the streak test, so the fallback also sees rows which
        // that test skips. Among equal limits the first row met stays.
        if (lowest == nullptr || row.WinStreakUpperLimit() < lowest->WinStreakUpperLimit()) lowest = &row;
        if (row.WinStreakUpperLimit() >= streak) continue;
        if (best == nullptr || row.WinStreakUpperLimit() > best->WinStreakUpperLimit()) best = &row;
    }
    // A streak at or below every limit (a long run of losses) plays the
    // tier's easiest row: an empty difficulty has no bot settings to play.
    if (best == nullptr) best = lowest;
    return best != nullptr ? MatcherTextOf(best->Difficulty()) : std::string();
}

std::vector<Characters::Equipment*> BotMatcher::GetBotEquipment(
    const TierInfoEntity& highestTier, bool onlyHasTier1Unlocked,
    const Services::LocalPlayerProfileData& playerProfile, bool isBotRatingLowerThanRecommended) const {
    // The first-visit argument is fixed to false, so a first visit limits the choice of character
    // but not the choice of pieces.
    return BotEquipmentGenerator::GetRandomBotEquipments(
        highestTier, false, onlyHasTier1Unlocked, isBotRatingLowerThanRecommended, playerProfile.Level);
}

// The rating is looked up first, since comparing it with the tier's recommended rating narrows
// both the character and the equipment draw. The selected tier sets the rating and the first-visit
// flag, while the highest tier feeds the draws.
bool BotMatcher::UpdateChosenBotCharacter(const TierInfoEntity& selectedTier,
                                          const TierInfoEntity& highestTier, bool onlyHasTier1Unlocked,
                                          const Services::LocalPlayerProfileData& playerProfile) {
    const std::string tierId = MatcherTextOf(selectedTier.Id());
    Services::WinStreakUpdater* streaks = Services::WinStreakUpdater::Instance();
    const std::int32_t streak = streaks != nullptr ? streaks->GetDegradedStreakForTier(tierId) : 0;
    bool isLowerLimit = false;
    const float botRating = GetRatingForBot(tierId, streak, isLowerLimit);
    // Without a streak service the visit counts as the first.
    const bool isFtue = streaks == nullptr || !streaks->HasTierBeenPlayed(tierId);
    const bool isBotRatingLowerThanRecommended =
        botRating < static_cast<float>(selectedTier.BotRecommendedRating());

    botCharacterId = BotCharacterIdGenerator::GetRandomCharacterId(highestTier, isFtue, onlyHasTier1Unlocked,
                                                                   isBotRatingLowerThanRecommended);
    auto* bot = Platform::Engine::Current().CreateAsset<Characters::CharacterBotData>("BotCharacter");
    if (CharacterData* character = Characters::Characters::GetCharacterFromID(botCharacterId)) {
        bot->InitWithCharacterData(*character);
    }
    // The avatar was built on the previous character, so it is released before that character is
    // destroyed. The comparison with bot keeps the new asset from being destroyed.
    if (Characters::CharacterBotData* previous = characterBotData.Get();
        previous != nullptr && previous != bot) {
        botCorvaAvatar.reset();
        Platform::Object::Destroy(previous);
    }
    characterBotData = Platform::Handle<Characters::CharacterBotData>(bot);

    std::vector<Characters::Equipment*> equipment =
        GetBotEquipment(highestTier, onlyHasTier1Unlocked, playerProfile, isBotRatingLowerThanRecommended);
    botCorvaAvatar = std::make_shared<Characters::BotCorvaAvatar>(bot, std::move(equipment));
    // The fit reads the character and avatar from the members, so both must be stored by now.
    ValidateBotCorvaAvatarForRating(botRating, isLowerLimit);
    return isFtue;
}

// Levels the character up one step at a time. For a rating of 100 and powers of 80, 90 and 105,
// the bot ends at 105 normally, but at 90 when the rating is a lower limit, because the step to
// 105 is undone. A bot already at or above the rating is left alone.
void BotMatcher::ValidateBotCorvaAvatarForRating(float botRating, bool isLowerLimit) {
    Characters::CharacterBotData* bot = characterBotData.Get();
    if (bot == nullptr || botCorvaAvatar == nullptr) return;
    float power = botCorvaAvatar->TotalPower();
    // Only the character levels up here: its pieces' records are computed once.
    const Characters::CorvaAvatar::PieceStats pieces =
        botRating > power ? botCorvaAvatar->CalculatePieceStats() : Characters::CorvaAvatar::PieceStats{};
    while (botRating > power) {
        bot->UpgradeBotCharacter();
        // The records summed here are the ones the display takes when the
        // upgrade stays: computed once for both.
        Characters::BotCorvaAvatar::ComputedStats stats = botCorvaAvatar->CalculateStats(pieces);
        const float raised = stats.TotalPower();
        // Leaving before SetVisualStats keeps the displayed stats at the last accepted level. A
        // power equal to the rating is accepted.
        if (isLowerLimit && raised > botRating) {
            bot->DowngradeBotCharacter();
            break;
        }
        // An upgrade that adds no power would keep the loop running forever. Without a lower limit
        // the avatar is told to fake the rating that levels cannot reach.
        if (raised <= power) {
            if (!isLowerLimit) botCorvaAvatar->NeedsToFakeStats(botRating);
            break;
        }
        botCorvaAvatar->SetVisualStats(std::move(stats));
        power = raised;
    }
}

// Players with fewer than two matches meet a level 1 bot. Otherwise a level 10 player with a range
// of 3, in a tier unlocked at 5, meets levels 7 to 13.
std::shared_ptr<Simulation::BotProfileData> BotMatcher::CreateBotProfileData(
    const TierInfoEntity& selectedTier, const Services::LocalPlayerProfileData& playerProfile) {
    std::uint32_t level = 1;
    if (playerProfile.TotalMatches() >= 2) {
        // Signed 64-bit arithmetic lets the subtraction go below zero: level 2 with a range of 5
        // gives -3, where unsigned values would wrap to a huge number.
        const std::int64_t playerLevel = playerProfile.Level;
        const std::int64_t low =
            std::max<std::int64_t>(selectedTier.LevelUnlock(), playerLevel - botLevelRange);
        const std::int64_t high = playerLevel + botLevelRange;
        // Both ends included; Range's upper end is exclusive.
        level = static_cast<std::uint32_t>(
            Platform::Random::Range(static_cast<std::int32_t>(low), static_cast<std::int32_t>(high + 1)));
    }
    const auto table = ConfigurationService::Get<Configuration::BotProfiles>();
    const std::int32_t count = table != nullptr ? static_cast<std::int32_t>(table->Count()) : 0;
    std::int32_t id = Platform::Random::Range(0, count);
    // A repeat of the last row moves on to the next and wraps at the end: with 5 rows, a second 4
    // becomes 0. A single row still repeats.
    if (id == previousBotId && count > 0) id = (id + 1) % count;
    previousBotId = id;
    auto profile = std::make_shared<Simulation::BotProfileData>();
    profile->Level = level;
    // The drawn number is used as the row's id, so an id missing from the table leaves a profile
    // with only its level set.
    if (const auto row = table != nullptr ? table->Find(id) : nullptr) {
        profile->SetFullUsername(MatcherTextOf(row->Name()));
        profile->PictureId = MatcherTextOf(row->PictureId());
        profile->CountryCode = MatcherTextOf(row->CountryCode());
    }
    return profile;
}

std::unique_ptr<Simulation::BotState> BotMatcher::CreateBotState(
    const TierInfoEntity& selectedTier, const TierInfoEntity& highestTier, bool onlyHasTier1Unlocked,
    const Services::LocalPlayerProfileData& playerProfile) {
    // CreateBotProfileData uses this range, so it must be read before that call.
    botLevelRange = Configuration::ReadRow<Configuration::BotGeneralSettings>(0)->LevelRange();
    const bool isFtue =
        UpdateChosenBotCharacter(selectedTier, highestTier, onlyHasTier1Unlocked, playerProfile);
    std::shared_ptr<Simulation::BotProfileData> profile = CreateBotProfileData(selectedTier, playerProfile);
    const std::string tierId = MatcherTextOf(selectedTier.Id());
    const auto settings =
        Configuration::ReadRow<Configuration::BotTierSettings>(isFtue ? FtueSettingsKey : tierId);
    // The draw gives 0 to 99, so a chance of 25 succeeds for 0 to 24. A chance of 0 never makes a
    // guest and 100 always does. A guest keeps the level and country code already drawn.
    if (settings->GuestBotChance() > static_cast<float>(Platform::Random::Range(0, 100))) {
        profile->PictureId.clear();
        profile->SetFullUsername(Orvex::Localization::LocalizationService::GetLocalizedText(GuestNameKey));
    }
    lastProfile = profile;
    return std::make_unique<Simulation::BotState>(Simulation::BotData{GetTierDifficulty(tierId), profile});
}

}  // namespace Corvalis::Match
