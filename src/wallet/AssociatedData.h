#pragma once

#include "wallet/IBaseEntity.h"

namespace Orvex::Qbx {

// Where a transaction was started: the caller's context and placement,
// either of which may be absent. Travels with the transaction.
struct AssociatedData {
    AssociatedData() = default;
    AssociatedData(Text context, Text placement)
        : Context(std::move(context)), Placement(std::move(placement)) {}

    Text Context;
    Text Placement;
};

}  // namespace Orvex::Qbx
