/*
 * Flattens a wallet wire message into one collection of property changes, rebuilding each starting
 * value from the final value and the delta.
 */
#include "match/results/WalletChangeConversion.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "wallet/QbxHelper.h"

namespace Corvalis::Match {

using Orvex::Qbx::DefaultProductPropertyValueChange;
using Orvex::Qbx::IProductPropertyValueChange;
using Orvex::Qbx::QbxHelper;
using Orvex::Qbx::ValueCollection;
using Orvex::Qbx::ValuePtr;

ValueCollection<IProductPropertyValueChange> AppliedChangesFromWire(
    const WireProductChanges& walletProductChanges) {
    std::vector<ValuePtr<IProductPropertyValueChange>> applied;
    for (const qbx::proto::WalletProductChange& productChange : walletProductChanges) {
        // Looked up once and shared by all property changes of this entry; an entry without
        // changes adds nothing.
        const Orvex::Qbx::ProductPtr product = QbxHelper::GetProduct(productChange.product_id());
        for (const qbx::proto::ProductPropertyChange& change : productChange.changes()) {
            // Unsigned arithmetic: the difference wraps instead of overflowing.
            const std::uint64_t finalValue = change.final_value();
            // A final value of 150 with delta 30 gives 120. With delta -20 the cast wraps, and the
            // subtraction wraps back to 170.
            const std::uint64_t fromValue = finalValue - static_cast<std::uint64_t>(change.delta());
            applied.push_back(std::make_shared<const DefaultProductPropertyValueChange>(
                product, QbxHelper::GetProperty(change.property_id()), static_cast<std::int64_t>(fromValue),
                static_cast<std::int64_t>(finalValue)));
        }
    }
    return ValueCollection<IProductPropertyValueChange>::Of(std::move(applied));
}

}  // namespace Corvalis::Match
