#include "wallet/WidgetWallet.h"

#include <utility>
#include <vector>

#include "wallet/ConfigurationQbxDataModelEntityProvider.h"

namespace Orvex::Qbx {

namespace {

// One wallet value seen by the widgets; keeps the value, and so its product.
class WidgetValue final : public UI::IProductPropertyValueChange {
public:
    explicit WidgetValue(ValuePtr<Qbx::IProductPropertyValue> value) : value_(std::move(value)) {}
    // Containers hold only values with a product.
    [[nodiscard]] const UI::IProduct& Product() const override { return *value_->Product(); }
    [[nodiscard]] std::int64_t Value() const override { return value_->Value(); }

private:
    ValuePtr<Qbx::IProductPropertyValue> value_;
};

// The widgets' values have no property: they are amounts. The view of a
// change set therefore holds only the changes of the "amount" property, so a
// level change can never pass for an amount.
class WidgetChanges final : public UI::IProductPropertyContainer {
public:
    explicit WidgetChanges(const ProductPropertyValueChanges& changes) : changes_(changes) {}
    [[nodiscard]] std::vector<std::shared_ptr<const UI::IProductPropertyValueChange>> GetValues()
        const override {
        std::vector<std::shared_ptr<const UI::IProductPropertyValueChange>> values;
        for (const auto& change : changes_.GetValues(nullptr, nullptr)) {
            if (change->Property()->Name() != ConfigurationQbxDataModelEntityProvider::AmountPropertyName)
                continue;
            values.push_back(std::make_shared<WidgetValue>(change));
        }
        return values;
    }

private:
    const ProductPropertyValueChanges& changes_;
};

}  // namespace

Platform::Subscription WidgetWallet::SubscribeOnChanged(UI::OnWalletChangedEventHandler handler) {
    return wallet_.OnChanged(
        [this, handler = std::move(handler)](
            Qbx::IWallet&, const std::shared_ptr<const ProductPropertyValueChanges>& changes) {
            if (changes == nullptr) return;
            const WidgetChanges view(*changes);
            handler(*this, view);
        });
}

std::shared_ptr<const UI::IProductPropertyValue> WidgetWallet::GetAmountValue(const UI::IProduct* product) {
    const auto* own = dynamic_cast<const IProduct*>(product);
    if (own == nullptr) return nullptr;
    // A non-owning pointer, for the look-up only.
    const ProductPtr key(ProductPtr(), own);
    ValuePtr<IProductPropertyValue> amount = wallet_.GetAmountValue(key);
    if (amount == nullptr) return nullptr;
    return std::make_shared<WidgetValue>(std::move(amount));
}

}  // namespace Orvex::Qbx
