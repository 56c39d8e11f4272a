#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace CorvaTest {

// The match and rewarded-video economy as the bundled content gives it, read
// from the files as shipped with a parser of its own (not the client's
// tables, not the loopback backend's reading), so that tests compare what
// both sides did with what the content says.

// One tier: the coins of its entry fee (the coin cost of its `entryFee`
// transaction; 0 without one) and its prize (the whole part of
// `prizeDisplayAmount`).
struct BundledTier {
    std::int64_t EntryFeeCoins = 0;
    std::int64_t Prize = 0;
};

// One rewarded video's product reward.
struct BundledVideoReward {
    std::string Product;
    std::string Property;
    std::int64_t Value = 0;
};

namespace BundledEconomyDetail {

inline nlohmann::json Table(const std::filesystem::path& contentDir, const std::string& name) {
    std::ifstream stream(contentDir / "Configurations" / ("table_" + name + ".json"));
    nlohmann::json rows = nlohmann::json::parse(stream, nullptr, false);
    if (!rows.is_array()) throw std::runtime_error("No bundled table " + name + " in " + contentDir.string());
    return rows;
}

}  // namespace BundledEconomyDetail

// Every tier of the content folder `contentDir`, by id; std::runtime_error
// when a table is missing.
inline std::map<std::string, BundledTier> ReadBundledTiers(const std::filesystem::path& contentDir) {
    using BundledEconomyDetail::Table;
    const nlohmann::json transactions = Table(contentDir, "qbx.transactions");
    const nlohmann::json costs = Table(contentDir, "qbx.products_costs");
    std::map<std::string, BundledTier> tiers;
    for (const auto& row : Table(contentDir, "TierInfo")) {
        BundledTier& tier = tiers[row.at("id").get<std::string>()];
        tier.Prize = static_cast<std::int64_t>(std::trunc(row.at("prizeDisplayAmount").get<double>()));
        if (!row.at("entryFee").is_string()) continue;
        std::string costName;
        for (const auto& transaction : transactions) {
            if (transaction.at("name") == row.at("entryFee"))
                costName = transaction.at("cost_name").get<std::string>();
        }
        for (const auto& cost : costs) {
            if (cost.at("cost_name") == costName && cost.at("product_name") == "coin" &&
                cost.at("property_name") == "amount")
                tier.EntryFeeCoins += cost.at("value").get<std::int64_t>();
        }
    }
    return tiers;
}

// The product reward of video `videoIndex` of the rewarded-video action
// `actionId` for a player of `level`; none when the content gives that video
// no product (no row, or only a cards or card-pack one).
inline std::optional<BundledVideoReward> ReadBundledVideoReward(const std::filesystem::path& contentDir,
                                                                const std::string& actionId,
                                                                std::uint32_t videoIndex,
                                                                std::int32_t level) {
    for (const auto& row : BundledEconomyDetail::Table(contentDir, "ProgressiveAdsProductRewards")) {
        if (row.at("action_id") != actionId || row.at("video_index").get<std::uint32_t>() != videoIndex)
            continue;
        if (row.at("level_min").get<std::int32_t>() > level ||
            level > row.at("level_max").get<std::int32_t>())
            continue;
        return BundledVideoReward{row.at("product").get<std::string>(), row.at("property").get<std::string>(),
                                  row.at("value").get<std::int64_t>()};
    }
    return std::nullopt;
}

// The values a new account's wallet starts with: the bundle the wallet
// settings' "default" row names as its starting wallet, by (product,
// property); std::runtime_error when a table is missing.
inline std::map<std::pair<std::string, std::string>, std::int64_t> ReadBundledStartingWallet(
    const std::filesystem::path& contentDir) {
    using BundledEconomyDetail::Table;
    std::string bundle;
    for (const auto& row : Table(contentDir, "qbx.settings")) {
        if (row.at("name") == "default") bundle = row.at("starting_wallet").get<std::string>();
    }
    std::map<std::pair<std::string, std::string>, std::int64_t> values;
    for (const auto& row : Table(contentDir, "qbx.bundle_products")) {
        if (row.at("bundle_name") == bundle)
            values[{row.at("product_name").get<std::string>(), row.at("property_name").get<std::string>()}] +=
                row.at("value").get<std::int64_t>();
    }
    return values;
}

// The cards a rewarded video pays when the content gives it cards and no
// product or card pack: the smallest amount of its rows, as cards of the
// first character of the products table. None for any other video.
struct BundledVideoCards {
    std::string Character;
    std::int64_t Amount = 0;
};
inline std::optional<BundledVideoCards> ReadBundledVideoCards(const std::filesystem::path& contentDir,
                                                              const std::string& actionId,
                                                              std::uint32_t videoIndex) {
    using BundledEconomyDetail::Table;
    for (const char* other : {"ProgressiveAdsProductRewards", "ProgressiveAdsGachaRewards"}) {
        for (const auto& row : Table(contentDir, other)) {
            if (row.at("action_id") == actionId && row.at("video_index").get<std::uint32_t>() == videoIndex)
                return std::nullopt;
        }
    }
    std::optional<BundledVideoCards> cards;
    for (const auto& row : Table(contentDir, "ProgressiveAdsCardsRewards")) {
        if (row.at("action_id") != actionId || row.at("video_index").get<std::uint32_t>() != videoIndex)
            continue;
        const std::int64_t amount = row.at("amount").get<std::int64_t>();
        if (!cards) cards = BundledVideoCards{{}, amount};
        cards->Amount = std::min(cards->Amount, amount);
    }
    if (!cards) return std::nullopt;
    for (const auto& row : Table(contentDir, "qbx.products")) {
        if (row.at("type") == "character") {
            cards->Character = row.at("name").get<std::string>();
            break;
        }
    }
    return cards;
}

// The card pack a rewarded video gives when the content gives it no product.
inline std::optional<std::string> ReadBundledVideoPack(const std::filesystem::path& contentDir,
                                                       const std::string& actionId,
                                                       std::uint32_t videoIndex) {
    for (const auto& row : BundledEconomyDetail::Table(contentDir, "ProgressiveAdsGachaRewards")) {
        if (row.at("action_id") == actionId && row.at("video_index").get<std::uint32_t>() == videoIndex)
            return row.at("pack_type").get<std::string>();
    }
    return std::nullopt;
}

}  // namespace CorvaTest
