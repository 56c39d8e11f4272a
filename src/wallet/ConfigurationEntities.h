#pragma once

#include <memory>
#include <optional>
#include <string>

#include "wallet/Entities.h"
#include "wallet/IBaseEntity.h"
#include "wallet/ProductPropertyContainer.h"
#include "wallet/QbxTables.h"

// The catalogue's entities over configuration rows. Each keeps its row (a
// shared row object: it stays valid after the table cache is cleared, and so
// do the rows its references resolved) and derives everything else lazily,
// keeping what it derived for its own lifetime. A refreshed configuration
// reaches callers only through new entities. Main thread only.
namespace Orvex::Qbx {

// Equality by Name (ordinal) and concrete class; the hash of Name.
class ConfigurationBaseEntity : public virtual IBaseEntity {
public:
    [[nodiscard]] bool Equals(const IBaseEntity* other) const override;
    [[nodiscard]] std::size_t GetHashCode() const override;
};

class ConfigurationProduct final : public ConfigurationBaseEntity, public IProduct {
public:
    explicit ConfigurationProduct(std::shared_ptr<const Product> row);
    [[nodiscard]] const std::string& Name() const override;
    [[nodiscard]] const Text& Type() const override { return row_->Type(); }
    [[nodiscard]] const Text& ExternalId() const override { return row_->ExternalProductIdentifier(); }
    [[nodiscard]] const Text& AnalyticsTag() const override { return row_->AnalyticsTag(); }

private:
    std::shared_ptr<const Product> row_;
};

class ConfigurationProperty final : public ConfigurationBaseEntity, public IProperty {
public:
    explicit ConfigurationProperty(std::shared_ptr<const Propertie> row);
    [[nodiscard]] const std::string& Name() const override;

private:
    std::shared_ptr<const Propertie> row_;
};

// The values of the bundle-products rows that name the bundle, built on
// first use in row order (a later row for a pair replaces an earlier one).
class ConfigurationBundle final : public ConfigurationBaseEntity, public IBundle {
public:
    explicit ConfigurationBundle(std::shared_ptr<const Bundle> row);
    [[nodiscard]] const std::string& Name() const override;
    [[nodiscard]] const ProductPropertyValueContainer& ProductPropertyValues() const override;

private:
    std::shared_ptr<const Bundle> row_;
    mutable std::unique_ptr<ValueContainer> values_;
};

// A bundle of nothing, named "".
class ConfigurationEmptyBundle final : public ConfigurationBaseEntity, public IBundle {
public:
    [[nodiscard]] const std::string& Name() const override;
    [[nodiscard]] const ProductPropertyValueContainer& ProductPropertyValues() const override {
        return values_;
    }

private:
    ValueContainer values_;
};

// The values of the products-costs rows that name the cost, built like a bundle's.
class ConfigurationProductCost final : public ConfigurationBaseEntity, public IProductCost {
public:
    explicit ConfigurationProductCost(std::shared_ptr<const Cost> row);
    [[nodiscard]] const std::string& Name() const override;
    [[nodiscard]] const ProductPropertyValueContainer& ProductPropertyValues() const override;

private:
    std::shared_ptr<const Cost> row_;
    mutable std::unique_ptr<ValueContainer> values_;
};

// A cost of nothing, named "".
class ConfigurationEmptyProductCost final : public ConfigurationBaseEntity, public IProductCost {
public:
    [[nodiscard]] const std::string& Name() const override;
    [[nodiscard]] const ProductPropertyValueContainer& ProductPropertyValues() const override {
        return values_;
    }

private:
    ValueContainer values_;
};

class ConfigurationInAppPurchaseCost final : public ConfigurationBaseEntity, public IInAppPurchaseCost {
public:
    explicit ConfigurationInAppPurchaseCost(std::shared_ptr<const Cost> row);
    [[nodiscard]] const std::string& Name() const override;
    // The in-app purchase of the cost's in-app-costs row, kept once found;
    // null (asked again next time) while there is no such row.
    [[nodiscard]] InAppPurchasePtr InAppPurchase() const override;

private:
    std::shared_ptr<const Cost> row_;
    mutable InAppPurchasePtr inAppPurchase_;
};

class ConfigurationInAppPurchase final : public ConfigurationBaseEntity, public IInAppPurchase {
public:
    explicit ConfigurationInAppPurchase(std::shared_ptr<const Inapp> row);
    [[nodiscard]] const std::string& Name() const override;
    // "consumable", "non-consumable", "subscription" (exact, case-sensitive); else Unknown.
    [[nodiscard]] InAppPurchaseType Type() const override;
    [[nodiscard]] BundlePtr DefaultBundle() const override;
    [[nodiscard]] double GetAmount() const override;
    [[nodiscard]] double GetAmountForCurrency(const std::string& currencyCode) const override;

    // The currency GetAmount reads.
    static constexpr const char* DefaultCurrency = "USD";

private:
    std::shared_ptr<const Inapp> row_;
    mutable std::optional<InAppPurchaseType> type_;
    mutable BundlePtr defaultBundle_;
};

class ConfigurationTransaction final : public ConfigurationBaseEntity, public ITransaction {
public:
    explicit ConfigurationTransaction(std::shared_ptr<const Transaction> row);
    [[nodiscard]] const std::string& Name() const override;
    [[nodiscard]] BundlePtr Bundle() const override;
    // In this order: no cost name, an empty product cost; an in-app-costs row
    // for the name, an in-app purchase cost (even when products-costs rows
    // name the cost too); a products-costs row, a product cost; else an
    // empty product cost.
    [[nodiscard]] CostPtr Cost() const override;
    [[nodiscard]] const Text& AnalyticsTag() const override { return row_->AnalyticsTag(); }
    [[nodiscard]] const Text& ConditionExpression() const override { return row_->ConditionExpression(); }
    [[nodiscard]] const Text& BundleOverrideExpression() const override {
        return row_->BundleOverrideExpression();
    }
    [[nodiscard]] const Text& CostOverrideExpression() const override {
        return row_->CostOverrideExpression();
    }
    [[nodiscard]] std::optional<std::int32_t> ClaimsLimit() const override { return row_->ClaimsLimit(); }

private:
    std::shared_ptr<const Transaction> row_;
    mutable BundlePtr bundle_;
    mutable CostPtr cost_;
};

}  // namespace Orvex::Qbx
