/*
 * Works out which reward a video of an action gives, and the icon that stands for it, from three
 * configuration tables. GetAdReward tries them in a fixed order, product, gacha, then cards, and
 * the first match wins; GetAdRewards repeats this per index, and GetAdRewardIcon turns the result
 * into an icon key. The calculator keeps no results: the tables are asked for and the player's
 * level is read on each call.
 */
#include "commerce/ads/AdsRewardCalculator.h"

#include <algorithm>
#include <optional>

#include "commerce/ads/ProgressiveAdsIcons.h"
#include "match/driver/MatchSeams.h"
#include "platform/log/Log.h"
#include "services/UserProfileData.h"
#include "tables/GameTables.h"

namespace Corvalis::Ads {

namespace {

namespace Tables = Configuration;
using Orvex::ZQAdsImplementation::AdsRewardData;
using Orvex::ZQAdsImplementation::Rewardtype;

constexpr const char* CardsIconKey = "cards";
constexpr const char* CoinProduct = "coin";

std::string TextOf(const Orvex::Configuration::Text& text) { return text.value_or(std::string()); }

// The rows of table T under (id, actionId) for id = 0, 1, ... up to the
// table's row count minus one, in id order; none when the table cannot be
// read now.
template <class T>
std::vector<std::shared_ptr<typename T::EntityType>> ProbeRows(const std::string& actionId) {
    // The list holds its own share in the rows, so they stay valid after the table pointer goes
    // out of scope.
    std::vector<std::shared_ptr<typename T::EntityType>> rows;
    std::shared_ptr<T> table = Orvex::Configuration::ConfigurationService::Get<T>();
    if (table == nullptr) {
        Platform::Log::Error("[AdsRewardCalculator] The table " + T::Schema().TableName +
                             " cannot be read now.");
        return rows;
    }
    const auto count = static_cast<std::int32_t>(table->Count());
    // The count covers the whole table, not one action, so ids missing for this action are simply
    // passed over. With five rows ids 0 to 4 are tried; an id must stay below the count to be
    // found.
    for (std::int32_t id = 0; id < count; ++id) {
        if (auto row = table->Find(typename T::Key(id, Orvex::Configuration::Text(actionId)))) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::optional<AdsRewardData> ProductReward(const std::string& actionId, std::int32_t videoIndex,
                                           std::int32_t level) {
    for (const auto& row : ProbeRows<Tables::ProgressiveAdsProductRewards>(actionId)) {
        // Both level bounds are inclusive: a row from 5 to 10 fits levels 5 and 10 but not 11.
        // When ranges overlap, the row with the lowest id is used.
        if (row->VideoIndex() != videoIndex || row->LevelMin() > level || level > row->LevelMax()) continue;
        AdsRewardData reward;
        reward.Type = Rewardtype::Product;
        reward.Product = TextOf(row->Product());
        reward.Property = TextOf(row->Property());
        reward.AmountText = "x" + std::to_string(row->Value());
        return reward;
    }
    return std::nullopt;
}

std::optional<AdsRewardData> GachaReward(const std::string& actionId, std::int32_t videoIndex) {
    for (const auto& row : ProbeRows<Tables::ProgressiveAdsGachaRewards>(actionId)) {
        if (row->VideoIndex() != videoIndex) continue;
        AdsRewardData reward;
        reward.Type = Rewardtype::Gacha;
        reward.GachaPackType = TextOf(row->PackType());
        reward.AmountText = "x1";
        return reward;
    }
    return std::nullopt;
}

std::optional<AdsRewardData> CardsReward(const std::string& actionId, std::int32_t videoIndex) {
    // Both are set by the same matching rows, so checking smallest covers largest too. Amounts 3,
    // 1 and 2 give "1 - 3"; a single 2 gives "2 - 2".
    std::optional<std::int32_t> smallest;
    std::optional<std::int32_t> largest;
    for (const auto& row : ProbeRows<Tables::ProgressiveAdsCardsRewards>(actionId)) {
        if (row->VideoIndex() != videoIndex) continue;
        smallest = smallest ? std::min(*smallest, row->Amount()) : row->Amount();
        largest = largest ? std::max(*largest, row->Amount()) : row->Amount();
    }
    if (!smallest) return std::nullopt;
    AdsRewardData reward;
    reward.Type = Rewardtype::Cards;
    reward.AmountText = std::to_string(*smallest) + " - " + std::to_string(*largest);
    return reward;
}

}  // namespace

AdsRewardCalculator::AdsRewardCalculator(Match::IPlayerProfileManager& playerProfileManager)
    : playerProfileManager_(playerProfileManager) {}

std::vector<AdsRewardData> AdsRewardCalculator::GetAdRewards(const std::string& actionId,
                                                             const std::vector<std::int32_t>& videoIndices) {
    std::vector<AdsRewardData> rewards;
    rewards.reserve(videoIndices.size());
    // Gives one reward per index in the given order. A repeated index is worked out again and an
    // index without a reward gives a default entry, so positions in both lists match.
    for (std::int32_t index : videoIndices) rewards.push_back(GetAdReward(actionId, index));
    return rewards;
}

AdsRewardData AdsRewardCalculator::GetAdReward(const std::string& actionId, std::int32_t videoIndex) {
    // The level narrows product rows only; gacha and cards rows are chosen by action and video
    // alone.
    const auto level = static_cast<std::int32_t>(playerProfileManager_.PlayerProfile().Level);
    if (auto reward = ProductReward(actionId, videoIndex, level)) return *reward;
    if (auto reward = GachaReward(actionId, videoIndex)) return *reward;
    if (auto reward = CardsReward(actionId, videoIndex)) return *reward;
    return AdsRewardData{};
}

AdsRewardIconInfo AdsRewardCalculator::GetAdRewardIcon(const std::string& actionId, std::int32_t videoIndex) {
    const AdsRewardData reward = GetAdReward(actionId, videoIndex);
    std::string key;
    if (reward.Type == Rewardtype::Cards) {
        key = CardsIconKey;
    } else if (reward.Type == Rewardtype::Gacha) {
        key = reward.GachaPackType;
    } else {
        // Coins have an icon per video, so video 2 looks up "coin2", while another product uses
        // its plain name whatever the video.
        key = reward.Product == CoinProduct ? reward.Product + std::to_string(videoIndex) : reward.Product;
    }
    AdsRewardIconInfo info;
    const ProgressiveAdsIcon* icon = ProgressiveAdsIcons::GetItem(key);
    if (icon == nullptr) {
        // An unknown key is logged and leaves the info at its defaults instead of failing the
        // call.
        Platform::Log::Warning("[AdsRewardCalculator] No reward icon for \"" + key + "\" (action \"" +
                               actionId + "\", video " + std::to_string(videoIndex) + "): no icon is shown.");
        return info;
    }
    info.Texture = icon->ProductTexture();
    info.Scale = icon->Scale();
    info.PositionOffset = {icon->PositionOffset().x, icon->PositionOffset().y};
    return info;
}

}  // namespace Corvalis::Ads
