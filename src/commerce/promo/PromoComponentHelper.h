#pragma once

#include <string>
#include <vector>

#include "wallet/Entities.h"

class CharacterData;

namespace Corvalis::Characters {
class Equipment;
}

namespace Corvalis::Promo {

// What a wallet transaction's bundle holds of the collection: its first
// "character" product as a character, and every "equipment" product, in
// bundle order, as an equipment piece. A missing transaction, bundle or
// collection item counts as absent. Main thread (the wallet's catalogue
// and the collection are read).
class PromoComponentHelper {
public:
    PromoComponentHelper() = delete;

    [[nodiscard]] static ::CharacterData* GetCharacterFromTransaction(
        const Orvex::Qbx::TransactionPtr& transaction);
    [[nodiscard]] static std::vector<Characters::Equipment*> GetEquipmentsFromTransaction(
        const Orvex::Qbx::TransactionPtr& transaction);
    [[nodiscard]] static ::CharacterData* GetCharacterFromTransactionId(const std::string& transactionId);
    [[nodiscard]] static std::vector<Characters::Equipment*> GetEquipmentsFromTransactionId(
        const std::string& transactionId);
};

}  // namespace Corvalis::Promo
