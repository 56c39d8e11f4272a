#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "wallet/IQbxDataModelEntityProvider.h"
#include "wallet/ProductPropertyContainer.h"

namespace Orvex::Qbx {

class WidgetCatalogue;

// The catalogue over the wallet's configuration tables. Entities are built
// on demand and cached by name, one map per kind:
// - a look-up returns the cached entity, else (unless the kind was fetched
//   whole, or the table lacks the name) wraps the row and caches it;
// - a collection getter, the first time or after a refresh, empties its map
//   and wraps every row anew in table order; look-ups after it never read
//   the table.
// The first call of either registers a configuration plugin, which runs
// Refresh when the table cache is cleared or table data was modified;
// destruction removes it. Refresh forgets the products, bundles and
// transactions only: in-app purchases, properties and the remembered amount
// property keep the rows they were built on.
// Main thread only; the configuration service's notifications arrive there.
class ConfigurationQbxDataModelEntityProvider final : public IQbxDataModelEntityProvider {
public:
    // The property whose value is the number of units of a product.
    static constexpr const char* AmountPropertyName = "amount";

    ConfigurationQbxDataModelEntityProvider();
    ~ConfigurationQbxDataModelEntityProvider() override;
    ConfigurationQbxDataModelEntityProvider(const ConfigurationQbxDataModelEntityProvider&) = delete;
    ConfigurationQbxDataModelEntityProvider& operator=(const ConfigurationQbxDataModelEntityProvider&) =
        delete;

    [[nodiscard]] std::vector<ProductPtr> Products() override;
    [[nodiscard]] std::vector<BundlePtr> Bundles() override;
    [[nodiscard]] std::vector<TransactionPtr> Transactions() override;
    [[nodiscard]] std::vector<InAppPurchasePtr> InAppPurchases() override;
    [[nodiscard]] std::vector<PropertyPtr> Properties() override;

    [[nodiscard]] ProductPtr GetProduct(const Text& productName) override;
    [[nodiscard]] BundlePtr GetBundle(const Text& bundleName) override;
    [[nodiscard]] TransactionPtr GetTransaction(const Text& transactionName) override;
    [[nodiscard]] InAppPurchasePtr GetInAppPurchase(const Text& inAppPurchaseName) override;
    [[nodiscard]] PropertyPtr GetProperty(const Text& propertyName) override;
    // The "amount" property, remembered once found (looked up again while absent).
    [[nodiscard]] PropertyPtr GetAmountProperty() override;

    // Forgets the products, bundles and transactions (see above).
    void Refresh();

    // The catalogue as the widgets read it; lives as long as this provider.
    [[nodiscard]] UI::IQbxDataModelEntityProvider& ForWidgets() noexcept;

private:
    class ConfigurationPlugin;
    template <class Entity>
    struct Kind {
        InsertionOrderedMap<std::string, Entity, std::hash<std::string>, std::equal_to<>> map;
        bool fullyFetched = false;
    };

    template <class TTable, class Wrapper, class Entity>
    std::vector<Entity> All(Kind<Entity>& kind);
    template <class TTable, class Wrapper, class Entity>
    Entity Lookup(Kind<Entity>& kind, const Text& name);
    template <class Entity>
    static void Forget(Kind<Entity>& kind);
    void EnsurePlugin();

    Kind<ProductPtr> products_;
    Kind<BundlePtr> bundles_;
    Kind<TransactionPtr> transactions_;
    Kind<InAppPurchasePtr> inAppPurchases_;
    Kind<PropertyPtr> properties_;
    PropertyPtr amountProperty_;
    std::shared_ptr<ConfigurationPlugin> configurationPlugin_;
    std::unique_ptr<WidgetCatalogue> widgets_;
};

}  // namespace Orvex::Qbx
