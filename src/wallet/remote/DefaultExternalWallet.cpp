/*
 * Keeps numbers per pair of product and property and reports every difference that a write makes.
 * Set, Update and both forms of Clear all end in Write, which compares the new values with the
 * stored ones, stores what differs, collects the changes and raises the change event once per
 * call. The readers go straight to the same container, and CanAfford checks a list of costs
 * against it without altering it.
 */
#include "wallet/remote/DefaultExternalWallet.h"

#include <utility>
#include <vector>

namespace Orvex::Qbx {

// A null provider is accepted: the two amount lookups then find nothing, while everything else
// works without it.
DefaultExternalWallet::DefaultExternalWallet(IQbxDataModelEntityProvider* entityProvider)
    : entityProvider(entityProvider) {}

Platform::Subscription DefaultExternalWallet::OnChanged(OnWalletChangedEventHandler handler) {
    return onChanged_.Subscribe(std::move(handler));
}

ValuePtr<IProductPropertyValue> DefaultExternalWallet::GetValue(const ProductPtr& product,
                                                                const PropertyPtr& property) const {
    return productPropertyValues.GetValue(product, property);
}

ValueCollection<IProductPropertyValue> DefaultExternalWallet::GetValues(
    const ProductPtr& productFilter, const PropertyPtr& propertyFilter) const {
    return productPropertyValues.GetValues(productFilter, propertyFilter);
}

// Null has three causes that the caller cannot tell apart: no provider, no amount property, or no
// value stored for the product.
ValuePtr<IProductPropertyValue> DefaultExternalWallet::GetAmountValue(const ProductPtr& product) const {
    if (entityProvider == nullptr) return nullptr;
    PropertyPtr amount = entityProvider->GetAmountProperty();
    if (amount == nullptr) return nullptr;
    return GetValue(product, amount);
}

ValueCollection<IProductPropertyValue> DefaultExternalWallet::GetAmountValues() const {
    if (entityProvider == nullptr) return {};
    PropertyPtr amount = entityProvider->GetAmountProperty();
    if (amount == nullptr) return {};
    return productPropertyValues.GetValues(nullptr, amount);
}

// Costs for the same pair are added up before judging. With 50 held, costs of 30 and 40 would each
// pass alone, but together they leave -20 and the answer is false. A null list is refused, while
// an empty one is affordable.
bool DefaultExternalWallet::CanAfford(const ValueCollection<IProductPropertyValue>* costValues) const {
    if (costValues == nullptr) return false;
    struct Remainder {
        ProductPtr product;
        PropertyPtr property;
        // Wide enough for a held number less any number of 64-bit costs.
        __int128 left;
    };
    std::vector<Remainder> remainders;
    for (const ValuePtr<IProductPropertyValue>& cost : *costValues) {
        if (cost == nullptr) continue;
        // A negative cost refuses the whole list; subtracting it would raise the remainder and
        // help pay for the other costs.
        if (cost->Value() < 0) return false;
        Remainder* remainder = nullptr;
        for (Remainder& candidate : remainders) {
            if (SameEntity(candidate.product, cost->Product()) &&
                SameEntity(candidate.property, cost->Property())) {
                remainder = &candidate;
                break;
            }
        }
        // The first cost of a pair fetches the held number, and later ones reuse the remainder. A
        // missing value counts as 0, so a cost of 0 still passes there and a cost of 1 does not.
        if (remainder == nullptr) {
            ValuePtr<IProductPropertyValue> held = GetValue(cost->Product(), cost->Property());
            remainders.push_back(
                Remainder{cost->Product(), cost->Property(), held != nullptr ? held->Value() : 0});
            // Adding to the vector may move its elements, so this pointer is good only until the
            // next push_back; each round of the loop looks it up afresh.
            remainder = &remainders.back();
        }
        remainder->left -= cost->Value();
    }
    for (const Remainder& remainder : remainders) {
        if (remainder.left < 0) return false;
    }
    return true;
}

// Makes the given values the whole content. With A at 5 and B at 3, setting only A to 7 also
// removes B and reports it as 3 to 0; Update would leave B alone.
bool DefaultExternalWallet::Set(const ValueCollection<IProductPropertyValue>* values,
                                std::shared_ptr<const ProductPropertyValueChanges>& changes) {
    return Write(values, true, changes);
}

bool DefaultExternalWallet::Update(const ValueCollection<IProductPropertyValue>* values,
                                   std::shared_ptr<const ProductPropertyValueChanges>& changes) {
    return Write(values, false, changes);
}

// Setting an empty list makes every stored value a missing one, so the removals are reported like
// those of any other write.
void DefaultExternalWallet::Clear() {
    const ValueCollection<IProductPropertyValue> none;
    std::shared_ptr<const ProductPropertyValueChanges> changes;
    Set(&none, changes);
}

void DefaultExternalWallet::Clear(const ProductPtr& product, const PropertyPtr& property) {
    // Without the HasValue check a pair that has nothing stored would be written and reported as a
    // change from 0 to 0.
    if (product == nullptr || property == nullptr || !productPropertyValues.HasValue(product, property))
        return;
    const auto zero = ValueCollection<IProductPropertyValue>::Of(
        {std::make_shared<DefaultProductPropertyValue>(product, property, 0)});
    std::shared_ptr<const ProductPropertyValueChanges> changes;
    Update(&zero, changes);
}

// False means only that the list was null. A write that alters nothing returns true with changes
// left null, so the caller has to test changes before using it.
bool DefaultExternalWallet::Write(const ValueCollection<IProductPropertyValue>* values, bool removeMissing,
                                  std::shared_ptr<const ProductPropertyValueChanges>& changes) {
    changes = nullptr;
    if (values == nullptr) return false;
    auto changeSet = std::make_shared<ChangeContainer>();
    bool changed = false;
    ValueContainer present;
    for (const ValuePtr<IProductPropertyValue>& value : *values) {
        if (value == nullptr || value->Product() == nullptr || value->Property() == nullptr) continue;
        // Recorded before the comparison below, since a value that is equal to the stored one must
        // still count as present or the removal pass would delete it.
        present.SetValue(value);
        ValuePtr<IProductPropertyValue> stored =
            productPropertyValues.GetValue(value->Product(), value->Property());
        if (stored != nullptr && stored->Value() == value->Value()) continue;
        changeSet->SetValue(std::make_shared<DefaultProductPropertyValueChange>(
            value->Product(), value->Property(), stored != nullptr ? stored->Value() : 0, value->Value()));
        productPropertyValues.SetValue(value);
        changed = true;
    }
    // Runs after the new values are stored; those are in present as well, so only pairs the list
    // did not name are removed.
    if (removeMissing) {
        for (const ValuePtr<IProductPropertyValue>& stored :
             productPropertyValues.GetValues(nullptr, nullptr)) {
            if (present.HasValue(stored->Product(), stored->Property())) continue;
            changeSet->SetValue(std::make_shared<DefaultProductPropertyValueChange>(
                stored->Product(), stored->Property(), stored->Value(), 0));
            productPropertyValues.Clear(stored);
            changed = true;
        }
    }
    if (!changed) return true;
    changes = changeSet;
    // Raised after the last write and outside the loops, so a handler that reads the wallet finds
    // the finished state, not one halfway through.
    onChanged_.Raise(*this, changes);
    return true;
}

}  // namespace Orvex::Qbx
