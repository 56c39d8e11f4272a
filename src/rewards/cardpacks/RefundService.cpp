/*
 * Turns the refund records of a pack opening into wallet changes and coin amounts. GetRefunds
 * unpacks the context blobs into Refund messages, and ParseRefunds reads the two opaque sides of
 * each one as wallet updates and looks up the taken item in the catalogue. Entries that do not fit
 * are skipped one at a time, so one bad refund does not lose the others. GetRefundValue and
 * ParseRefunds share CoinsGiven, so both report the same coins for the same refund.
 */
#include "rewards/cardpacks/RefundService.h"

#include <google/protobuf/any.pb.h>

#include <string>

#include "platform/log/Log.h"
#include "qbx.proto/qbx.pb.h"
#include "wallet/QbxHelper.h"

namespace Orvex::Gacha {

namespace {

using brelmont::vorlink::user_proto::Refund;

constexpr const char* CoinProductId = "coin";
constexpr const char* TokenProductType = "token";

// The wallet update that one side of a refund holds; none when the bytes are
// not a FromServer in that case.
std::optional<qbx::proto::WalletUpdate> WalletUpdateOf(const std::string& bytes) {
    // Parsing alone does not decide: a FromServer that carries another case parses as well, so the
    // case is checked too.
    qbx::proto::FromServer message;
    if (!message.ParseFromString(bytes) || !message.has_wallet_update()) return std::nullopt;
    return message.wallet_update();
}

// The coins a refund's to-side gives: the first property change's delta of
// its first product change when that product is "coin"; else 0.
std::int64_t CoinsGiven(const std::optional<qbx::proto::WalletUpdate>& to) {
    // Sizes are checked before element 0 is read, because a protobuf repeated field must not be
    // indexed past its end. A first change of "coin" with delta 50 gives 50; a coin change in
    // second place is not looked at and gives 0.
    if (!to || to->wallet_product_changes_size() == 0) return 0;
    const qbx::proto::WalletProductChange& given = to->wallet_product_changes(0);
    if (given.product_id() != CoinProductId || given.changes_size() == 0) return 0;
    return given.changes(0).delta();
}

}  // namespace

std::vector<Refund> RefundService::GetRefunds(const std::optional<Qbx::ContextData>& contextData) const {
    std::vector<Refund> refunds;
    if (!contextData) return refunds;
    for (std::size_t i = 0; i < contextData->size(); ++i) {
        const std::vector<std::uint8_t>& blob = (*contextData)[i];
        google::protobuf::Any any;
        Refund refund;
        // The type is tested before unpacking because the context may hold messages of other
        // types, and unrelated bytes can happen to parse as an Any.
        if (!any.ParseFromArray(blob.data(), static_cast<int>(blob.size())) || !any.Is<Refund>() ||
            !any.UnpackTo(&refund)) {
            Platform::Log::Warning("[RefundService] Context blob " + std::to_string(i) + " (" +
                                   std::to_string(blob.size()) + " bytes) is not a packed Refund; skipped.");
            continue;
        }
        refunds.push_back(std::move(refund));
    }
    return refunds;
}

std::int64_t RefundService::GetRefundValue(const Refund& refund) const {
    return CoinsGiven(WalletUpdateOf(refund.qbx_opaque_data_to()));
}

std::vector<ParsedRefundData> RefundService::ParseRefunds(
    const std::optional<Qbx::ContextData>& contextData) const {
    return ParseRefunds(GetRefunds(contextData));
}

std::vector<ParsedRefundData> RefundService::ParseRefunds(const std::vector<Refund>& refunds) const {
    std::vector<ParsedRefundData> parsed;
    for (const Refund& refund : refunds) {
        // Refunds with an empty or non-wallet side are dropped without a log line; the later
        // checks do log.
        if (refund.qbx_opaque_data_from().empty() || refund.qbx_opaque_data_to().empty()) continue;
        const std::optional<qbx::proto::WalletUpdate> from = WalletUpdateOf(refund.qbx_opaque_data_from());
        const std::optional<qbx::proto::WalletUpdate> to = WalletUpdateOf(refund.qbx_opaque_data_to());
        if (!from || !to) continue;
        if (from->wallet_product_changes_size() == 0 || from->wallet_product_changes(0).changes_size() == 0) {
            Platform::Log::Warning("[RefundService] A refund without a product change; skipped.");
            continue;
        }
        // Both references point into `from`, which lives until the end of this iteration.
        const qbx::proto::WalletProductChange& taken = from->wallet_product_changes(0);
        const qbx::proto::ProductPropertyChange& takenProperty = taken.changes(0);
        Qbx::ProductPtr product = Qbx::QbxHelper::GetProduct(taken.product_id());
        Qbx::PropertyPtr property = Qbx::QbxHelper::GetProperty(takenProperty.property_id());
        if (product == nullptr || property == nullptr) {
            Platform::Log::Warning("[RefundService] A refund of the unknown product or property '" +
                                   taken.product_id() + "'/'" + takenProperty.property_id() + "'; skipped.");
            continue;
        }
        // The type is known only from the catalogue product, so this test follows the lookup, and
        // it must precede the move of `product` below.
        if (product->Type() == TokenProductType) continue;
        // The change runs from the server's delta to 0: a removal of 2 arrives as -2, and 0 - (-2)
        // gives a change of 2.
        auto change = std::make_shared<Qbx::DefaultProductPropertyValueChange>(
            std::move(product), std::move(property), takenProperty.delta(), 0);
        parsed.emplace_back(refund, std::move(change), CoinsGiven(to));
    }
    return parsed;
}

}  // namespace Orvex::Gacha
