#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "brelmont_network_protocol_extensions/src/brelmont_vorlink_user.pb.h"
#include "wallet/ProductPropertyValue.h"
#include "wallet/QbxResults.h"

namespace Orvex::Gacha {

// One refund of a pack opening as the reward cards use it: the server's
// record, the refunded item as a wallet change (from the item's removed
// count to 0, so its delta is the count taken back, positive) and the coins
// given for it (0 when something else was given).
class ParsedRefundData {
public:
    ParsedRefundData(brelmont::vorlink::user_proto::Refund refund,
                     std::shared_ptr<const Qbx::IProductPropertyValueChange> productPropertyValueChange,
                     std::int64_t refundCoins)
        : Refund(std::move(refund)),
          ProductPropertyValueChange(std::move(productPropertyValueChange)),
          RefundCoins(refundCoins) {}

    brelmont::vorlink::user_proto::Refund Refund;
    std::shared_ptr<const Qbx::IProductPropertyValueChange> ProductPropertyValueChange;
    std::int64_t RefundCoins;
};

// Reads the refunds of duplicate items that a pack opening (or an ad reward
// that gave a pack) reports. Each side of a refund is a serialized wallet
// FromServer that counts only in its wallet_update case: the from-side's
// first product change, first property change, is the item taken back; the
// to-side's first product change is what was given instead (coins when its
// product is "coin").
//
// Outside bytes: every blob is parsed, never trusted. A context blob counts
// as a refund only when it is a google.protobuf.Any whose type names the
// Refund message; any other blob is logged and skipped. Products and
// properties the catalogue does not know are logged and skipped too.
//
// No state; reads the wallet catalogue (QbxHelper). Main thread.
class RefundService {
public:
    // The refunds among the context blobs, in order; none given: empty.
    [[nodiscard]] std::vector<brelmont::vorlink::user_proto::Refund> GetRefunds(
        const std::optional<Qbx::ContextData>& contextData) const;
    // The coins of the refund's to-side: the first property change's delta
    // of its first product change when that product is "coin"; else 0 (also
    // when the to-side is not a wallet update or holds no product change).
    [[nodiscard]] std::int64_t GetRefundValue(const brelmont::vorlink::user_proto::Refund& refund) const;
    // ParseRefunds(GetRefunds(contextData)).
    [[nodiscard]] std::vector<ParsedRefundData> ParseRefunds(
        const std::optional<Qbx::ContextData>& contextData) const;
    // In the refunds' order, skipping a refund with an empty side, a side
    // that is not a wallet update, a from-side without a product or property
    // change, an unknown product or property and a token product.
    [[nodiscard]] std::vector<ParsedRefundData> ParseRefunds(
        const std::vector<brelmont::vorlink::user_proto::Refund>& refunds) const;
};

}  // namespace Orvex::Gacha
