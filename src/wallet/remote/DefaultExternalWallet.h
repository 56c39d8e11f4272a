#pragma once

#include <memory>

#include "platform/util/EventSource.h"
#include "wallet/IQbxDataModelEntityProvider.h"
#include "wallet/ProductPropertyContainer.h"
#include "wallet/WidgetWallet.h"
#include "wallet/remote/IExternalWallet.h"

namespace Orvex::Qbx {

// The client's mirror of the wallet the server owns: the last 64-bit value
// the server reported for each product and property. Empty at construction;
// nothing is persisted.
//
// Change sets are exact: a value that did not exist counts as 0 before, a
// removed one as 0 after; one change per pair (a pair given twice in one
// write keeps the last change recorded: from the first number to the
// second). Values without a product or property are ignored. The wallet
// keeps the value objects it is given.
//
// Main thread only for the values; subscribing and unsubscribing work from
// any thread. Handlers run synchronously inside the write, after all values
// are written; a handler's exception reaches the writer, with the values and
// `changes` already set.
class DefaultExternalWallet final : public IExternalWallet {
public:
    // `entityProvider` (may be null) is used only to find the amount
    // property; it must outlive the wallet.
    explicit DefaultExternalWallet(IQbxDataModelEntityProvider* entityProvider);
    DefaultExternalWallet(const DefaultExternalWallet&) = delete;
    DefaultExternalWallet& operator=(const DefaultExternalWallet&) = delete;

    [[nodiscard]] Platform::Subscription OnChanged(OnWalletChangedEventHandler handler) override;
    [[nodiscard]] ValuePtr<IProductPropertyValue> GetValue(const ProductPtr& product,
                                                           const PropertyPtr& property) const override;
    [[nodiscard]] ValueCollection<IProductPropertyValue> GetValues(
        const ProductPtr& productFilter, const PropertyPtr& propertyFilter) const override;
    // Null without an entity provider or amount property.
    [[nodiscard]] ValuePtr<IProductPropertyValue> GetAmountValue(const ProductPtr& product) const override;
    // Empty without an entity provider or amount property.
    [[nodiscard]] ValueCollection<IProductPropertyValue> GetAmountValues() const override;
    // A running remainder per pair starts at the held number (0 when none)
    // and loses each cost number in order: false for null, for any negative
    // cost number, or when a remainder ends below zero. Costs of one pair add
    // up; an empty list is affordable.
    [[nodiscard]] bool CanAfford(const ValueCollection<IProductPropertyValue>* costValues) const override;

    bool Set(const ValueCollection<IProductPropertyValue>* values,
             std::shared_ptr<const ProductPropertyValueChanges>& changes) override;
    bool Update(const ValueCollection<IProductPropertyValue>* values,
                std::shared_ptr<const ProductPropertyValueChanges>& changes) override;
    // Set with no values: every stored value changes to 0 and is removed.
    void Clear();
    // When both are given and the pair is held: Update with the pair at 0
    // (the pair stays stored, with 0).
    void Clear(const ProductPtr& product, const PropertyPtr& property);

    // The wallet as the widgets read it; lives as long as this wallet.
    [[nodiscard]] UI::IWallet& ForWidgets() noexcept { return widgets_; }

private:
    bool Write(const ValueCollection<IProductPropertyValue>* values, bool removeMissing,
               std::shared_ptr<const ProductPropertyValueChanges>& changes);

    ValueContainer productPropertyValues;
    IQbxDataModelEntityProvider* entityProvider;
    Platform::EventSource<IWallet&, const std::shared_ptr<const ProductPropertyValueChanges>&> onChanged_;
    WidgetWallet widgets_{*this};
};

}  // namespace Orvex::Qbx
