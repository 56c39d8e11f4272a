#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "match/results/ConsumableService.h"

namespace CorvaTest {

// A consumable as the bundled content defines it: the effect amount of its
// ConsumablesInfo row and the cost of the purchase transaction the match's
// consumable service runs for it. Fakes and tests take their numbers from
// here, so that none passes on numbers the game never has.
struct BundledConsumable {
    std::int32_t EffectAmount = 0;
    std::vector<Corvalis::Match::ConsumableCost> PurchaseCost;
};

// Reads the consumable `productId` from the content folder `contentDir`
// (the files as shipped); std::runtime_error when a table is missing or the
// consumable has no effect or no purchase cost there.
inline BundledConsumable ReadBundledConsumable(const std::filesystem::path& contentDir,
                                               const std::string& productId) {
    const auto table = [&contentDir](const std::string& name) {
        std::ifstream stream(contentDir / "Configurations" / ("table_" + name + ".json"));
        nlohmann::json rows = nlohmann::json::parse(stream, nullptr, false);
        if (!rows.is_array())
            throw std::runtime_error("No bundled table " + name + " in " + contentDir.string());
        return rows;
    };
    BundledConsumable consumable;
    for (const auto& row : table("ConsumablesInfo")) {
        if (row.at("product_name") == productId)
            consumable.EffectAmount = row.at("effect_amount").get<std::int32_t>();
    }
    const std::string purchase = Corvalis::Match::ConsumableService::GetPurchaseConsumableTransactionId(
        Corvalis::Match::CorvaProduct{productId});
    std::string costName;
    for (const auto& row : table("qbx.transactions")) {
        if (row.at("name") == purchase) costName = row.at("cost_name").get<std::string>();
    }
    for (const auto& row : table("qbx.products_costs")) {
        if (row.at("cost_name") != costName) continue;
        consumable.PurchaseCost.push_back({row.at("product_name").get<std::string>(),
                                           row.at("property_name").get<std::string>(),
                                           row.at("value").get<std::int64_t>()});
    }
    if (consumable.EffectAmount == 0 || consumable.PurchaseCost.empty()) {
        throw std::runtime_error("The bundled content has no effect or purchase cost for " + productId);
    }
    return consumable;
}

}  // namespace CorvaTest
