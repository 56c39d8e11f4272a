#pragma once

#include "wallet/QbxResults.h"

namespace Corvalis::Commerce {

// Queries on wallet updates.
class QbxUpdateExtensions {
public:
    QbxUpdateExtensions() = delete;

    // Whether any value change of the update is of a product of type
    // "character"; false for an update without changes.
    [[nodiscard]] static bool HasCharacterCards(const Orvex::Qbx::QbxUpdate& update);
};

}  // namespace Corvalis::Commerce
