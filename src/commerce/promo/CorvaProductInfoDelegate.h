#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "promo/engine/PromoDelegates.h"

namespace Corvalis::Promo {

// The game's product texts: prices and amounts of offered transactions
// ("[NoPrice]", "[NoAmount]" when there is none), the products of a
// transaction, and id 7, a product's rarity. Reads the wallet facade and the
// configuration tables. Main thread only.
class CorvaProductInfoDelegate : public Orvex::PromoSystem::ProductInfoDelegate {
public:
    static constexpr const char* NoPrice = "[NoPrice]";
    static constexpr const char* NoAmount = "[NoAmount]";
    static constexpr std::int32_t GetRarityId = 7;
    // The properties tried for an amount, in order; a level gives no text.
    static constexpr std::array<const char*, 3> propertiesIds{"amount", "cards", "level"};

    [[nodiscard]] std::optional<std::vector<std::string>> GetTransactionProductIds(
        const std::string& transactionId) override;
    // The `rarity` of the product's ProductsExtension row; "" without one.
    [[nodiscard]] std::string GetRarity(const std::string& productId, const std::string& transactionId);

    // 1234567 as "1 234 567": a space before every group of three digits
    // counted from the right.
    [[nodiscard]] static std::string GroupDigits(std::int64_t value);

protected:
    void Register() override;
    std::string GetPrice(const std::string& productId, const std::string& transactionId) override;
    std::string GetAmount(const std::string& productId, const std::string& transactionId) override;
};

}  // namespace Corvalis::Promo
