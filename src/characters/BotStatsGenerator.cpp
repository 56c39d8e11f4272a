/*
 * Computes the rating a bot should play at from the tier tables and the player's win streak, and
 * lists the tiers in order. GetRatingForBot asks the user settings whether the tier has been
 * played and takes one of two formulas, each scaling the tier's recommended rating by one plus a
 * table factor. The streak formula and the tier list both gather row pointers from a table and
 * order them with SortKeepingOrder.
 */
#include "characters/BotStatsGenerator.h"

#include <algorithm>

#include "characters/CharacterServices.h"
#include "core/config/ConfigurationExceptions.h"
#include "tables/GameTables.h"

namespace Corvalis::Characters {

namespace Tables = Corvalis::Configuration;

namespace {

// Orders rows by ascending key; equal keys keep their order (the index breaks ties).
template <class Row, class Key>
void SortKeepingOrder(std::vector<std::shared_ptr<Row>>& rows, Key key) {
    // std::sort is not stable, so each row travels with its original index. Keys 2, 1, 2 at
    // indices 0, 1, 2 come out as indices 1, 0, 2.
    std::vector<std::pair<std::size_t, std::shared_ptr<Row>>> indexed;
    indexed.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) indexed.emplace_back(i, rows[i]);
    std::sort(indexed.begin(), indexed.end(), [&](const auto& a, const auto& b) {
        const auto ka = key(*a.second);
        const auto kb = key(*b.second);
        return ka != kb ? ka < kb : a.first < b.first;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = std::move(indexed[i].second);
}

}  // namespace

const std::map<std::string, BotExtensions::Difficulty> BotExtensions::Difficulties = {
    {"default", Difficulty::Default}, {"very easy", Difficulty::VeryEasy},
    {"easy", Difficulty::Easy},       {"medium", Difficulty::Medium},
    {"hard", Difficulty::Hard},       {"very hard", Difficulty::VeryHard},
    {"god", Difficulty::God},
};

// isLowerLimit is written on both paths before the rating is read, so it is set even when a table
// lookup throws. A first match ignores winStreak.
float BotStatsGenerator::GetRatingForBot(const std::string& tierId, std::int32_t winStreak,
                                         bool& isLowerLimit) {
    if (IsFirstTimeInThisTier(tierId)) {
        isLowerLimit = true;
        return GetRatingForFirstTimeInTier(tierId);
    }
    isLowerLimit = false;
    return GetRatingForTierWithWinStreak(tierId, winStreak);
}

bool BotStatsGenerator::IsFirstTimeInThisTier(const std::string& tierId) {
    return !CharacterServices::GetUserSettings().HasTierBeenPlayed(tierId);
}

float BotStatsGenerator::GetRatingForTierWithWinStreak(const std::string& tierId, std::int32_t winStreak) {
    const auto rating = static_cast<float>(Tables::ReadRow<Tables::TierInfo>(tierId)->BotRecommendedRating());
    std::vector<std::shared_ptr<Tables::BotTierRatingAdjustmentEntity>> rows;
    auto table = Orvex::Configuration::ConfigurationService::Get<Tables::BotTierRatingAdjustment>();
    if (table != nullptr) {
        for (const auto& entry : *table) {
            if (entry.Row->TierId().value_or(std::string()) == tierId) rows.push_back(entry.Row);
        }
    }
    SortKeepingOrder(rows, [](const Tables::BotTierRatingAdjustmentEntity& row) { return row.WinStreak(); });
    // This check must precede the clamp, because front and back on an empty vector are undefined.
    if (rows.empty()) {
        throw Orvex::Configuration::KeyNotFoundException("The tier " + tierId +
                                                         " has no bot rating adjustment.");
    }
    // The sort puts the lowest streak first and the highest last, as std::clamp requires. With
    // rows for -2, 0 and 3, a streak of 7 becomes 3 and -5 becomes -2.
    const std::int32_t streak = std::clamp(winStreak, rows.front()->WinStreak(), rows.back()->WinStreak());
    // Clamping does not fill gaps: with rows for -2, 0 and 3, a streak of 1 matches no row and
    // reaches the throw below. An adjustment of 0.5 on a rating of 200 gives 300.
    for (const auto& row : rows) {
        if (row->WinStreak() == streak) return (row->RatingAdjustment() + 1.0F) * rating;
    }
    throw Orvex::Configuration::KeyNotFoundException(
        "The tier " + tierId + " has no bot rating adjustment for " + std::to_string(streak) + " wins.");
}

float BotStatsGenerator::GetRatingForFirstTimeInTier(const std::string& tierId) {
    auto tier = Tables::ReadRow<Tables::TierInfo>(tierId);
    // A negative factor lowers the rating: -0.25 on 200 gives 150.
    return (tier->BotFirstMatchRatingNerf() + 1.0F) * static_cast<float>(tier->BotRecommendedRating());
}

bool TierUtils::HasEnoughCurrencyForMatch(const Tables::TierInfoEntity& tierInfoEntity) {
    return CharacterServices::GetWallet().HasEnoughCurrency(
        tierInfoEntity.EntryFee().value_or(std::string()));
}

std::vector<std::shared_ptr<Tables::TierInfoEntity>> TierUtils::GetOrderedTiersInfo() {
    std::vector<std::shared_ptr<Tables::TierInfoEntity>> tiers;
    auto table = Orvex::Configuration::ConfigurationService::Get<Tables::TierInfo>();
    // A null table yields an empty list, not an error.
    if (table != nullptr) {
        for (const auto& entry : *table) tiers.push_back(entry.Row);
    }
    SortKeepingOrder(tiers, [](const Tables::TierInfoEntity& row) { return row.Order(); });
    return tiers;
}

}  // namespace Corvalis::Characters
