#pragma once

#include <functional>
#include <memory>

#include "platform/util/EventSource.h"
#include "wallet/IBaseEntity.h"
#include "wallet/ProductPropertyContainer.h"

namespace Orvex::Qbx {

class IWallet;

// The changes of one wallet write: at most one change per product and property.
using ProductPropertyValueChanges = IProductPropertyContainer<IProductPropertyValueChange>;

// Called with the wallet and the change set; the handler may keep the set.
using OnWalletChangedEventHandler =
    std::function<void(IWallet& wallet, const std::shared_ptr<const ProductPropertyValueChanges>& changes)>;

// The player's holdings as the game reads them.
// Contract: main thread only. OnChanged handlers run synchronously inside the
// write that changed values, after every value has been written, once per
// changing write; a write that changes nothing raises nothing. Handlers may
// subscribe and unsubscribe from any thread, also from inside a handler; a
// raise calls the handlers present when it began.
class IWallet {
public:
    virtual ~IWallet() = default;

    // Subscribes; dropping the token unsubscribes (it may outlive the wallet).
    [[nodiscard]] virtual Platform::Subscription OnChanged(OnWalletChangedEventHandler handler) = 0;
    // The held value of the pair; null when either is null or nothing is held.
    [[nodiscard]] virtual ValuePtr<IProductPropertyValue> GetValue(const ProductPtr& product,
                                                                   const PropertyPtr& property) const = 0;
    // Filtered as IProductPropertyContainer::GetValues: only the product-only
    // form is a live view; the others are fresh lists later writes leave alone.
    [[nodiscard]] virtual ValueCollection<IProductPropertyValue> GetValues(
        const ProductPtr& productFilter, const PropertyPtr& propertyFilter) const = 0;
    // The held value of the product's "amount" property, or null.
    [[nodiscard]] virtual ValuePtr<IProductPropertyValue> GetAmountValue(const ProductPtr& product) const = 0;
    // Every held "amount" value.
    [[nodiscard]] virtual ValueCollection<IProductPropertyValue> GetAmountValues() const = 0;
    // Whether the holdings cover the cost values; false for null.
    [[nodiscard]] virtual bool CanAfford(const ValueCollection<IProductPropertyValue>* costValues) const = 0;
};

}  // namespace Orvex::Qbx
