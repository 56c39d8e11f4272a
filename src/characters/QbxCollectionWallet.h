#pragma once

#include "characters/CharacterServices.h"

namespace Corvalis::Characters {

// The collection's wallet questions answered by the wallet facade (QbxHelper),
// whose holders the start-up state fills before any collection call.
class QbxCollectionWallet final : public ICollectionWallet {
public:
    [[nodiscard]] std::int64_t GetProductPropertyValueInWallet(const std::string& productId,
                                                               const std::string& propertyId) const override;
    [[nodiscard]] std::int64_t GetTransactionProperty(const std::string& transactionId,
                                                      const std::string& propertyId) const override;
    [[nodiscard]] std::int64_t GetTransactionCostProductAmount(
        const std::string& productId, const std::string& transactionId) const override;
    [[nodiscard]] bool HasEnoughCurrency(const std::string& transactionId) const override;
    void SendNotEnoughCurrencyEvent(const std::string& currencyProductId,
                                    std::int64_t currencyMissingAmount) override;
};

}  // namespace Corvalis::Characters
