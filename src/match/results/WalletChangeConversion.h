#pragma once

#include "google/protobuf/repeated_ptr_field.h"
#include "qbx.proto/qbx.pb.h"
#include "wallet/ProductPropertyContainer.h"
#include "wallet/ProductPropertyValue.h"

namespace Corvalis::Match {

// The product changes of a wallet wire message.
using WireProductChanges = google::protobuf::RepeatedPtrField<qbx::proto::WalletProductChange>;

// The wire changes as applied changes, for every product change in order and
// every property change of it in order: the product and property are the
// catalogue's of those names (QbxHelper; absent when the catalogue lacks
// them), the value is `final_value` and the from-value `final_value` −
// `delta`, both in wrapping 64-bit arithmetic read as signed. Needs the
// wallet's entity provider installed (InvalidOperationException otherwise).
[[nodiscard]] Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValueChange> AppliedChangesFromWire(
    const WireProductChanges& walletProductChanges);

}  // namespace Corvalis::Match
