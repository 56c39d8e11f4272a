/*
 * Answers the promotion engine's product questions as display text, from the wallet helper and the
 * product table. Price and amount fall back to bracketed placeholders when nothing is found, while
 * a missing rarity gives empty text.
 */
#include "commerce/promo/CorvaProductInfoDelegate.h"

#include <limits>
#include <string_view>

#include "tables/GameTables.h"
#include "wallet/QbxHelper.h"

namespace Corvalis::Promo {

void CorvaProductInfoDelegate::Register() {
    ProductInfoDelegate::Register();
    RegisterMethod(GetRarityId, [this](const std::string& productId, const std::string& transactionId) {
        return GetRarity(productId, transactionId);
    });
}

std::string CorvaProductInfoDelegate::GetPrice(const std::string& productId,
                                               const std::string& transactionId) {
    (void)productId;
    std::string price = Orvex::Qbx::QbxHelper::GetSinglePriceForTransaction(Orvex::Qbx::Text(transactionId));
    return price.empty() ? std::string(NoPrice) : price;
}

std::string CorvaProductInfoDelegate::GetAmount(const std::string& productId,
                                                const std::string& transactionId) {
    if (productId.empty() || transactionId.empty()) return NoAmount;
    // The first property with a value other than 0 decides: amount 500 and cards 12 give "500",
    // amount 0 and cards 12 give "12".
    for (const char* property : propertiesIds) {
        // The wallet's full 64-bit value: a bundle may give more than a
        // 32-bit integer holds.
        const std::int64_t value = Orvex::Qbx::QbxHelper::GetTransactionBundleProductValueForProperty(
            Orvex::Qbx::Text(productId), Orvex::Qbx::Text(transactionId), Orvex::Qbx::Text(property));
        if (value == 0) continue;
        // Comparing through string_view compares characters; two plain char pointers would compare
        // addresses. The empty text means a level was found, unlike NoAmount, which means all
        // three values were 0.
        if (std::string_view(property) == "level") return {};
        return GroupDigits(value);
    }
    return NoAmount;
}

std::string CorvaProductInfoDelegate::GroupDigits(std::int64_t value) {
    std::string text = std::to_string(value);
    // The sign is no digit: groups are counted within the digits only.
    const std::size_t firstDigit = (!text.empty() && text.front() == '-') ? 1 : 0;
    // For "1234567" position starts at 7 and a space goes in at 4, giving "1234 567"; at position
    // 4 one goes in at 1, giving "1 234 567"; position 1 ends the loop. Asking for four digits
    // keeps a space from leading the number: "-123" has size 4, below 1 + 4, and stays as it is.
    // Position is at least 4 before each subtraction, so the unsigned value cannot wrap.
    for (std::size_t position = text.size(); position >= firstDigit + 4; position -= 3)
        text.insert(position - 3, 1, ' ');
    return text;
}

std::optional<std::vector<std::string>> CorvaProductInfoDelegate::GetTransactionProductIds(
    const std::string& transactionId) {
    return Orvex::Qbx::QbxHelper::GetTransactionProductIds(Orvex::Qbx::Text(transactionId));
}

std::string CorvaProductInfoDelegate::GetRarity(const std::string& productId,
                                                const std::string& transactionId) {
    (void)transactionId;
    const auto row = Configuration::ReadTable<Configuration::ProductsExtension>()->Find(productId);
    if (row == nullptr) return {};
    // A row may exist without a rarity; the result is then the same empty text as for no row.
    return row->Rarity().value_or("");
}

}  // namespace Corvalis::Promo
