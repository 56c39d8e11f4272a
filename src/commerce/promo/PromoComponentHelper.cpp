/*
 * Turns the contents of a wallet transaction's bundle into the game's characters and equipment.
 * Both lookups filter the bundle's values by product type, then use the product's name as the
 * collection id. The variants taking an id fetch the transaction first and share the same path.
 */
#include "commerce/promo/PromoComponentHelper.h"

#include "characters/CharacterData.h"
#include "characters/Equipment.h"
#include "wallet/Entities.h"
#include "wallet/QbxHelper.h"

namespace Corvalis::Promo {

namespace {

using Orvex::Qbx::QbxHelper;

QbxHelper::ValueList BundleValuesOfType(const Orvex::Qbx::TransactionPtr& transaction, const char* type) {
    // A missing transaction, bundle or amount list gives an empty list, so callers need no checks
    // of their own for these.
    if (transaction == nullptr || transaction->Bundle() == nullptr) return {};
    const auto values = QbxHelper::GetBundleProductAmounts(transaction->Bundle());
    if (!values) return {};
    return QbxHelper::FilterProductPropertyValuesInCollectionForType(*values, std::string(type));
}

}  // namespace

::CharacterData* PromoComponentHelper::GetCharacterFromTransaction(
    const Orvex::Qbx::TransactionPtr& transaction) {
    const auto characters = BundleValuesOfType(transaction, "character");
    // Only the first value counts: if it has no product, the result is null and later characters
    // are not tried.
    if (characters.empty() || characters.front()->Product() == nullptr) return nullptr;
    return Characters::Characters::GetCharacterFromID(characters.front()->Product()->Name());
}

std::vector<Characters::Equipment*> PromoComponentHelper::GetEquipmentsFromTransaction(
    const Orvex::Qbx::TransactionPtr& transaction) {
    std::vector<Characters::Equipment*> pieces;
    for (const auto& value : BundleValuesOfType(transaction, "equipment")) {
        // Values without a product or a matching piece are dropped, so the result can be shorter
        // than the bundle's list: three values with one unknown name give two pieces.
        if (value->Product() == nullptr) continue;
        if (Characters::Equipment* piece =
                Characters::Equipments::GetEquipmentFromID(value->Product()->Name()))
            pieces.push_back(piece);
    }
    return pieces;
}

::CharacterData* PromoComponentHelper::GetCharacterFromTransactionId(const std::string& transactionId) {
    return GetCharacterFromTransaction(QbxHelper::GetTransaction(transactionId));
}

std::vector<Characters::Equipment*> PromoComponentHelper::GetEquipmentsFromTransactionId(
    const std::string& transactionId) {
    return GetEquipmentsFromTransaction(QbxHelper::GetTransaction(transactionId));
}

}  // namespace Corvalis::Promo
