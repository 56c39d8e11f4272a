/*
 * Turns the stored tuning assets into live parameter objects, grouped into collections and
 * categories, and shows them to the debug menu. One registry, built on the first lookup and kept
 * for the process, owns them all. Category access, collection lookups, the menu's catalog and the
 * restoring of defaults go through it, so they reach the same parameter objects. Lookups that
 * return a pointer give null for an unknown identifier; those that return a reference throw.
 */
#include "simulation/tuning/DebugCategory.h"

#include <map>

#include "options/DebugMenuOptions.h"
#include "simulation/tuning/TuningAssets.h"

namespace Orvex::Corvalis::Debug {

namespace {

// Kind decides which member of Default is read, so the two must agree in the stored asset. A new
// kind needs its own case here.
std::unique_ptr<DebugParameter> MakeParameter(const TuningAssets::ParameterAsset& asset) {
    std::string name(asset.Name);
    std::string id(asset.Id);
    switch (asset.Kind) {
        case DebugParameterKind::Float:
            return std::make_unique<DebugFloatParameter>(std::move(name), std::move(id),
                                                         asset.ShowOnDebugMenu, asset.Default.Float);
        case DebugParameterKind::Int:
            return std::make_unique<DebugIntParameter>(std::move(name), std::move(id), asset.ShowOnDebugMenu,
                                                       asset.Default.Int);
        case DebugParameterKind::Bool:
            return std::make_unique<DebugBoolParameter>(std::move(name), std::move(id), asset.ShowOnDebugMenu,
                                                        asset.Default.Bool);
        case DebugParameterKind::String:
            return std::make_unique<DebugStringParameter>(
                std::move(name), std::move(id), asset.ShowOnDebugMenu, std::string(asset.Default.Text));
    }
    // Thrown while the registry is under construction, so the static in TheRegistry stays
    // uninitialized and the next call starts the build again.
    throw Platform::InvalidOperationException("Unknown tuning parameter kind.");
}

// The registry of asset collections, keyed by fixed identifier, built from
// the stored assets on first use and kept for the process.
class Registry {
public:
    // Collections must be complete before the category loop, because each category is resolved
    // through Collection(), which searches that map. A category naming an unknown collection
    // therefore makes the whole build throw.
    Registry() {
        for (const TuningAssets::CollectionAsset& asset : TuningAssets::Collections()) {
            std::vector<std::unique_ptr<DebugParameter>> parameters;
            for (const TuningAssets::ParameterAsset& parameter : asset.Parameters) {
                parameters.push_back(MakeParameter(parameter));
            }
            // emplace keeps an existing entry, so when an identifier repeats the first collection
            // stays and the later one is destroyed with its parameters.
            collections.emplace(std::string(asset.Id), std::make_unique<DebugParameters>(
                                                           std::string(asset.Id), std::move(parameters)));
        }
        std::vector<std::unique_ptr<DebugCategory>> categoryList;
        for (const TuningAssets::CategoryAsset& asset : TuningAssets::Categories()) {
            categoryList.push_back(std::make_unique<DebugCategory>(
                std::string(asset.Id), std::string(asset.Name), Collection(asset.CollectionId)));
        }
        categories = std::make_unique<DebugCategories>(std::move(categoryList));
    }

    [[nodiscard]] const DebugParameters* Find(std::string_view id) const noexcept {
        const auto it = collections.find(id);
        return it == collections.end() ? nullptr : it->second.get();
    }
    [[nodiscard]] const DebugParameters& Collection(std::string_view id) const {
        const DebugParameters* collection = Find(id);
        if (collection == nullptr) {
            throw Platform::InvalidOperationException("No tuning parameter collection has the identifier " +
                                                      std::string(id) + ".");
        }
        return *collection;
    }
    [[nodiscard]] const DebugCategories& Categories() const { return *categories; }

private:
    // The transparent comparator std::less<> lets find take a string_view without building a
    // temporary string.
    std::map<std::string, std::unique_ptr<DebugParameters>, std::less<>> collections;
    std::unique_ptr<DebugCategories> categories;
};

// Initialization of the static runs once, even with concurrent first calls. Nothing the Registry
// constructor runs may call back into this function, since re-entering the initialization is
// undefined behavior.
const Registry& TheRegistry() {
    static const Registry registry;
    return registry;
}

// The debug menu's view of every parameter, by category in stored order.
class Catalog final : public ::Corvalis::DevTools::ITuningParameterCatalog {
public:
    void ForEachParameter(
        const std::function<void(::Corvalis::DevTools::ITuningParameter&)>& visit) const override {
        // The same walk as in ConfigReader::GetConfigSet, so the menu meets the parameters in the
        // order in which their values are collected.
        for (const DebugCategory* category : DebugCategory::Values().Items()) {
            for (DebugParameter* parameter : category->DebugParameters().Items()) visit(*parameter);
        }
    }
    [[nodiscard]] std::string_view CurrentSlotParameterName() const override { return "CurrentSlot"; }
};

// The named accessors below each keep the result in a static reference, so the search runs once
// per category. When the identifier is missing, Get throws before that static is set, and the next
// call searches again.
const DebugCategory& Category(std::string_view id) { return DebugCategory::Values().Get(id); }

}  // namespace

DebugParameters::DebugParameters(std::string id, std::vector<std::unique_ptr<DebugParameter>> parameters)
    : id(std::move(id)), owned(std::move(parameters)) {
    // Reads owned, not the constructor argument, which the initializer list has already emptied.
    // The raw pointers in items keep the stored order and stay valid as long as owned holds the
    // objects.
    items.reserve(owned.size());
    for (const auto& parameter : owned) items.push_back(parameter.get());
}

// A linear scan with an exact, case-sensitive comparison; if two parameters share an identifier,
// the first in stored order wins.
DebugParameter* DebugParameters::Find(std::string_view parameterId) const noexcept {
    for (DebugParameter* parameter : items) {
        if (parameter->Id() == parameterId) return parameter;
    }
    return nullptr;
}

const DebugParameters& DebugParameters::FindCollection(std::string_view collectionId) {
    return TheRegistry().Collection(collectionId);
}

// For callers that can go on without the collection: null instead of the exception that
// FindCollection lets through. Either call builds the registry if it is the first to need it, so a
// failure of the build can still be thrown from here.
const DebugParameters* DebugParameters::TryFindCollection(std::string_view collectionId) {
    return TheRegistry().Find(collectionId);
}

void DebugParameters::ThrowMissing(std::string_view parameterId) const {
    throw Platform::InvalidOperationException("The tuning parameter " + std::string(parameterId) +
                                              " of the expected kind is missing from the collection " + id +
                                              ".");
}

DebugCategories::DebugCategories(std::vector<std::unique_ptr<DebugCategory>> categories)
    : owned(std::move(categories)) {
    // Same arrangement as in DebugParameters: owned controls lifetime, items offers plain pointers
    // in stored order.
    items.reserve(owned.size());
    for (const auto& category : owned) items.push_back(category.get());
}

const DebugCategory* DebugCategories::Find(std::string_view categoryId) const noexcept {
    for (const DebugCategory* category : items) {
        if (category->Id() == categoryId) return category;
    }
    return nullptr;
}

// Find with the null case turned into an exception, so callers can use the reference unchecked.
const DebugCategory& DebugCategories::Get(std::string_view categoryId) const {
    if (const DebugCategory* category = Find(categoryId)) return *category;
    throw Platform::InvalidOperationException("No debug category has the identifier " +
                                              std::string(categoryId) + ".");
}

const DebugCategories& DebugCategory::Values() {
    // Binds to the object inside the registry, so no second list exists and the reference lasts as
    // long as the registry does.
    static const DebugCategories& values = TheRegistry().Categories();
    return values;
}

// clang-format off
const DebugCategory& DebugCategory::General() { static const DebugCategory& c = Category("DebugCategory/General"); return c; }
const DebugCategory& DebugCategory::Movement() { static const DebugCategory& c = Category("DebugCategory/Movement"); return c; }
const DebugCategory& DebugCategory::Ball() { static const DebugCategory& c = Category("DebugCategory/Ball"); return c; }
const DebugCategory& DebugCategory::Bot() { static const DebugCategory& c = Category("DebugCategory/Bot"); return c; }
const DebugCategory& DebugCategory::Wallet() { static const DebugCategory& c = Category("DebugCategory/Wallet"); return c; }
const DebugCategory& DebugCategory::Action() { static const DebugCategory& c = Category("DebugCategory/Action"); return c; }
const DebugCategory& DebugCategory::JumpShotParameters() { static const DebugCategory& c = Category("DebugCategory/JumpShotParameters"); return c; }
const DebugCategory& DebugCategory::Ability() { static const DebugCategory& c = Category("DebugCategory/Ability"); return c; }
const DebugCategory& DebugCategory::StaminaParameters() { static const DebugCategory& c = Category("DebugCategory/StaminaParameters"); return c; }
const DebugCategory& DebugCategory::PromoParameters() { static const DebugCategory& c = Category("DebugCategory/PromoParameters"); return c; }
const DebugCategory& DebugCategory::Gameplay() { static const DebugCategory& c = Category("DebugCategory/Gameplay"); return c; }
// clang-format on

void DebugCategory::InstallInDebugMenu() {
    static const Catalog catalog;
    // Each configuration parse comes through here twice, from GetConfigSet and from
    // UpdateSharedConfig. The comparison skips the second registration, yet puts this catalog back
    // if another one was set in between.
    if (::Corvalis::DevTools::DebugMenuOptions::ParameterCatalog() != &catalog) {
        ::Corvalis::DevTools::DebugMenuOptions::SetParameterCatalog(&catalog);
    }
}

void DebugCategory::RestoreAssetDefaults() {
    // Goes through the collections instead of the categories, so parameters in a collection that
    // no category names are restored too.
    for (const TuningAssets::CollectionAsset& asset : TuningAssets::Collections()) {
        for (DebugParameter* parameter : TheRegistry().Collection(asset.Id).Items())
            parameter->RestoreAssetDefault();
    }
}

std::string_view DebugCategoryIndirectReference::CollectionIdentifier() noexcept {
    return TuningAssets::CategoriesId;
}

const DebugCategory* DebugCategoryIndirectReference::Get() const {
    // An empty identifier stands for no category and returns before the registry is touched. A
    // non-empty identifier that matches nothing also ends in null, so callers cannot tell the two
    // cases apart by the result.
    if (itemIdentifier.empty()) return nullptr;
    return DebugCategory::Values().Find(itemIdentifier);
}

}  // namespace Orvex::Corvalis::Debug
