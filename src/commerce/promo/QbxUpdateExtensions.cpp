/*
 * Scans a wallet update's value changes and stops at the first one whose product is a character.
 */
#include "commerce/promo/QbxUpdateExtensions.h"

#include "wallet/IWallet.h"

namespace Corvalis::Commerce {

bool QbxUpdateExtensions::HasCharacterCards(const Orvex::Qbx::QbxUpdate& update) {
    if (update.Changes == nullptr) return false;
    for (const auto& change : update.Changes->GetValues(nullptr, nullptr)) {
        // Null changes and changes without a product are skipped before the type is read.
        if (change != nullptr && change->Product() != nullptr && change->Product()->Type() == "character") {
            return true;
        }
    }
    return false;
}

}  // namespace Corvalis::Commerce
