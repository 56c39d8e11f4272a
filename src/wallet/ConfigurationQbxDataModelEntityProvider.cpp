#include "wallet/ConfigurationQbxDataModelEntityProvider.h"

#include <unordered_map>

#include "core/config/ConfigurationService.h"
#include "core/config/IConfigurationLoader.h"
#include "wallet/ConfigurationEntities.h"
#include "wallet/QbxTables.h"
#include "wallet/WidgetCatalogue.h"

namespace Orvex::Qbx {

// Runs the provider's refresh on a cache clear or a data change. The
// provider detaches it before it dies, so a notification that races the
// provider's destruction finds no provider rather than a dead one.
class ConfigurationQbxDataModelEntityProvider::ConfigurationPlugin final
    : public Configuration::IConfigurationPlugin {
public:
    explicit ConfigurationPlugin(ConfigurationQbxDataModelEntityProvider* provider) : provider_(provider) {}
    void Detach() noexcept { provider_ = nullptr; }

    void OnProcessedTable(const std::shared_ptr<Configuration::ITable>&,
                          const std::optional<Configuration::TableRuntimeInfo>&,
                          const std::shared_ptr<Configuration::IFileReader>&) override {}
    void OnTablesCacheClear() override {
        if (provider_ != nullptr) provider_->Refresh();
    }
    void OnTableDataModified() override {
        if (provider_ != nullptr) provider_->Refresh();
    }

private:
    ConfigurationQbxDataModelEntityProvider* provider_;
};

ConfigurationQbxDataModelEntityProvider::ConfigurationQbxDataModelEntityProvider()
    : widgets_(std::make_unique<WidgetCatalogue>(*this)) {}

ConfigurationQbxDataModelEntityProvider::~ConfigurationQbxDataModelEntityProvider() {
    if (configurationPlugin_ != nullptr) {
        configurationPlugin_->Detach();
        Configuration::ConfigurationService::Remove(configurationPlugin_);
    }
}

UI::IQbxDataModelEntityProvider& ConfigurationQbxDataModelEntityProvider::ForWidgets() noexcept {
    return *widgets_;
}

void ConfigurationQbxDataModelEntityProvider::EnsurePlugin() {
    if (configurationPlugin_ != nullptr) return;
    auto plugin = std::make_shared<ConfigurationPlugin>(this);
    Configuration::ConfigurationService::AddPlugin(plugin);
    configurationPlugin_ = std::move(plugin);
}

template <class TTable, class Wrapper, class Entity>
std::vector<Entity> ConfigurationQbxDataModelEntityProvider::All(Kind<Entity>& kind) {
    EnsurePlugin();
    if (!kind.fullyFetched) {
        std::shared_ptr<TTable> table = RequireQbxTable<TTable>();
        kind.map.Clear();
        for (const auto& entry : *table) kind.map.Set(entry.Key, std::make_shared<Wrapper>(entry.Row));
        kind.fullyFetched = true;
    }
    std::vector<Entity> entities;
    entities.reserve(kind.map.Size());
    for (const auto& [name, entity] : kind.map.Items()) entities.push_back(entity);
    return entities;
}

template <class TTable, class Wrapper, class Entity>
Entity ConfigurationQbxDataModelEntityProvider::Lookup(Kind<Entity>& kind, const Text& name) {
    EnsurePlugin();
    if (!name) return nullptr;
    if (const Entity* cached = kind.map.Find(*name)) return *cached;
    if (kind.fullyFetched) return nullptr;
    std::shared_ptr<TTable> table = RequireQbxTable<TTable>();
    auto row = table->Find(*name);
    if (row == nullptr) return nullptr;
    Entity entity = std::make_shared<Wrapper>(std::move(row));
    kind.map.Set(*name, entity);
    return entity;
}

template <class Entity>
void ConfigurationQbxDataModelEntityProvider::Forget(Kind<Entity>& kind) {
    kind.map.Clear();
    kind.fullyFetched = false;
}

std::vector<ProductPtr> ConfigurationQbxDataModelEntityProvider::Products() {
    return All<Qbx::Products, ConfigurationProduct>(products_);
}
std::vector<BundlePtr> ConfigurationQbxDataModelEntityProvider::Bundles() {
    return All<Qbx::Bundles, ConfigurationBundle>(bundles_);
}
std::vector<TransactionPtr> ConfigurationQbxDataModelEntityProvider::Transactions() {
    return All<Qbx::Transactions, ConfigurationTransaction>(transactions_);
}
std::vector<InAppPurchasePtr> ConfigurationQbxDataModelEntityProvider::InAppPurchases() {
    return All<Qbx::Inapps, ConfigurationInAppPurchase>(inAppPurchases_);
}
std::vector<PropertyPtr> ConfigurationQbxDataModelEntityProvider::Properties() {
    return All<Qbx::Properties, ConfigurationProperty>(properties_);
}

ProductPtr ConfigurationQbxDataModelEntityProvider::GetProduct(const Text& productName) {
    return Lookup<Qbx::Products, ConfigurationProduct>(products_, productName);
}
BundlePtr ConfigurationQbxDataModelEntityProvider::GetBundle(const Text& bundleName) {
    return Lookup<Qbx::Bundles, ConfigurationBundle>(bundles_, bundleName);
}
TransactionPtr ConfigurationQbxDataModelEntityProvider::GetTransaction(const Text& transactionName) {
    return Lookup<Qbx::Transactions, ConfigurationTransaction>(transactions_, transactionName);
}
InAppPurchasePtr ConfigurationQbxDataModelEntityProvider::GetInAppPurchase(const Text& inAppPurchaseName) {
    return Lookup<Qbx::Inapps, ConfigurationInAppPurchase>(inAppPurchases_, inAppPurchaseName);
}
PropertyPtr ConfigurationQbxDataModelEntityProvider::GetProperty(const Text& propertyName) {
    return Lookup<Qbx::Properties, ConfigurationProperty>(properties_, propertyName);
}

PropertyPtr ConfigurationQbxDataModelEntityProvider::GetAmountProperty() {
    if (amountProperty_ == nullptr) amountProperty_ = GetProperty(std::string(AmountPropertyName));
    return amountProperty_;
}

void ConfigurationQbxDataModelEntityProvider::Refresh() {
    Forget(products_);
    Forget(bundles_);
    Forget(transactions_);
}

}  // namespace Orvex::Qbx
