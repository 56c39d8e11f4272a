#include "wallet/ConfigurationEntities.h"

#include <functional>
#include <typeinfo>

namespace Orvex::Qbx {

namespace {

const std::string EmptyName;

// The row a reference of `owner` resolves, sharing the owner's lifetime: the
// owner row keeps its resolved reference, which keeps the target row.
template <class Owner, class Ref>
auto Referenced(const std::shared_ptr<Owner>& owner, const Ref& reference) {
    auto& target = reference.Val();
    using Target = std::remove_reference_t<decltype(target)>;
    return std::shared_ptr<const Target>(owner, &target);
}

// The values of the rows of TTable whose `nameOf` column equals `name`, in
// row order; built whole before it is handed over.
template <class TTable, class NameOf>
std::unique_ptr<ValueContainer> BuildValues(const std::string& name, NameOf nameOf) {
    auto values = std::make_unique<ValueContainer>();
    std::shared_ptr<TTable> table = RequireQbxTable<TTable>();
    for (const auto& entry : *table) {
        const auto& row = *entry.Row;
        const Text& owner = nameOf(row);
        if (!owner || *owner != name) continue;
        auto product = std::make_shared<ConfigurationProduct>(Referenced(entry.Row, row.ProductNameRef()));
        auto property = std::make_shared<ConfigurationProperty>(Referenced(entry.Row, row.PropertyNameRef()));
        values->SetValue(std::make_shared<DefaultProductPropertyValue>(std::move(product),
                                                                       std::move(property), row.Value()));
    }
    return values;
}

}  // namespace

bool ConfigurationBaseEntity::Equals(const IBaseEntity* other) const {
    return other != nullptr && other->Name() == Name() && typeid(*other) == typeid(*this);
}

std::size_t ConfigurationBaseEntity::GetHashCode() const { return std::hash<std::string>()(Name()); }

ConfigurationProduct::ConfigurationProduct(std::shared_ptr<const Product> row) : row_(std::move(row)) {}
const std::string& ConfigurationProduct::Name() const { return *row_->Name(); }

ConfigurationProperty::ConfigurationProperty(std::shared_ptr<const Propertie> row) : row_(std::move(row)) {}
const std::string& ConfigurationProperty::Name() const { return *row_->Name(); }

ConfigurationBundle::ConfigurationBundle(std::shared_ptr<const Qbx::Bundle> row) : row_(std::move(row)) {}
const std::string& ConfigurationBundle::Name() const { return *row_->Name(); }
const ProductPropertyValueContainer& ConfigurationBundle::ProductPropertyValues() const {
    if (values_ == nullptr) {
        values_ = BuildValues<BundleProducts>(
            Name(), [](const BundleProduct& row) -> const Text& { return row.BundleName(); });
    }
    return *values_;
}

const std::string& ConfigurationEmptyBundle::Name() const { return EmptyName; }

ConfigurationProductCost::ConfigurationProductCost(std::shared_ptr<const Qbx::Cost> row)
    : row_(std::move(row)) {}
const std::string& ConfigurationProductCost::Name() const { return *row_->Name(); }
const ProductPropertyValueContainer& ConfigurationProductCost::ProductPropertyValues() const {
    if (values_ == nullptr) {
        values_ = BuildValues<ProductsCosts>(
            Name(), [](const ProductsCost& row) -> const Text& { return row.CostName(); });
    }
    return *values_;
}

const std::string& ConfigurationEmptyProductCost::Name() const { return EmptyName; }

ConfigurationInAppPurchaseCost::ConfigurationInAppPurchaseCost(std::shared_ptr<const Qbx::Cost> row)
    : row_(std::move(row)) {}
const std::string& ConfigurationInAppPurchaseCost::Name() const { return *row_->Name(); }
InAppPurchasePtr ConfigurationInAppPurchaseCost::InAppPurchase() const {
    if (inAppPurchase_ != nullptr) return inAppPurchase_;
    std::shared_ptr<InappCosts> table = RequireQbxTable<InappCosts>();
    std::shared_ptr<InappCost> row = table->Find(Name());
    if (row == nullptr) return nullptr;
    inAppPurchase_ = std::make_shared<ConfigurationInAppPurchase>(Referenced(row, row->InappNameRef()));
    return inAppPurchase_;
}

ConfigurationInAppPurchase::ConfigurationInAppPurchase(std::shared_ptr<const Inapp> row)
    : row_(std::move(row)) {}
const std::string& ConfigurationInAppPurchase::Name() const { return *row_->Name(); }

InAppPurchaseType ConfigurationInAppPurchase::Type() const {
    if (!type_) {
        const Text& text = row_->Type();
        if (text == "consumable") {
            type_ = InAppPurchaseType::Consumable;
        } else if (text == "non-consumable") {
            type_ = InAppPurchaseType::NonConsumable;
        } else if (text == "subscription") {
            type_ = InAppPurchaseType::Subscription;
        } else {
            type_ = InAppPurchaseType::Unknown;
        }
    }
    return *type_;
}

BundlePtr ConfigurationInAppPurchase::DefaultBundle() const {
    if (defaultBundle_ == nullptr) {
        defaultBundle_ = std::make_shared<ConfigurationBundle>(Referenced(row_, row_->DefaultBundleRef()));
    }
    return defaultBundle_;
}

double ConfigurationInAppPurchase::GetAmount() const { return GetAmountForCurrency(DefaultCurrency); }

double ConfigurationInAppPurchase::GetAmountForCurrency(const std::string& currencyCode) const {
    // A row without a tier has no price in any currency.
    if (!row_->InappPriceTierName()) return 0.0;
    std::shared_ptr<InappPriceTierLocales> table = RequireQbxTable<InappPriceTierLocales>();
    std::shared_ptr<InappPriceTierLocale> locale =
        table->Find(InappPriceTierLocales::Key(row_->InappPriceTierName(), currencyCode));
    return locale != nullptr ? static_cast<double>(locale->Amount()) : 0.0;
}

ConfigurationTransaction::ConfigurationTransaction(std::shared_ptr<const Qbx::Transaction> row)
    : row_(std::move(row)) {}
const std::string& ConfigurationTransaction::Name() const { return *row_->Name(); }

BundlePtr ConfigurationTransaction::Bundle() const {
    if (bundle_ == nullptr) {
        if (row_->BundleName()) {
            bundle_ = std::make_shared<ConfigurationBundle>(Referenced(row_, row_->BundleNameRef()));
        } else {
            bundle_ = std::make_shared<ConfigurationEmptyBundle>();
        }
    }
    return bundle_;
}

CostPtr ConfigurationTransaction::Cost() const {
    if (cost_ != nullptr) return cost_;
    const Text& costName = row_->CostName();
    if (!costName) {
        cost_ = std::make_shared<ConfigurationEmptyProductCost>();
    } else if (RequireQbxTable<InappCosts>()->ContainsKey(*costName)) {
        cost_ = std::make_shared<ConfigurationInAppPurchaseCost>(Referenced(row_, row_->CostNameRef()));
    } else {
        std::shared_ptr<ProductsCosts> productsCosts = RequireQbxTable<ProductsCosts>();
        bool named = false;
        for (const auto& entry : *productsCosts) {
            if (entry.Row->CostName() == costName) {
                named = true;
                break;
            }
        }
        if (named) {
            cost_ = std::make_shared<ConfigurationProductCost>(Referenced(row_, row_->CostNameRef()));
        } else {
            cost_ = std::make_shared<ConfigurationEmptyProductCost>();
        }
    }
    return cost_;
}

}  // namespace Orvex::Qbx
