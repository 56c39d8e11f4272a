#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/util/Exceptions.h"
#include "simulation/tuning/DebugParameter.h"

namespace Orvex::Corvalis::Debug {

// A collection of tuning parameters, found by its fixed identifier. Owns its
// parameters, which live (at fixed addresses) until the process ends.
class DebugParameters {
public:
    DebugParameters(std::string id, std::vector<std::unique_ptr<DebugParameter>> parameters);
    DebugParameters(const DebugParameters&) = delete;
    DebugParameters& operator=(const DebugParameters&) = delete;

    [[nodiscard]] const std::string& Id() const noexcept { return id; }
    // The parameters in collection order.
    [[nodiscard]] const std::vector<DebugParameter*>& Items() const noexcept { return items; }
    // The parameter with that fixed identifier, or null.
    [[nodiscard]] DebugParameter* Find(std::string_view parameterId) const noexcept;
    // The parameter with that identifier as a T. A missing parameter, or one
    // of another kind, throws Platform::InvalidOperationException.
    template <class T>
    [[nodiscard]] T& Get(std::string_view parameterId) const {
        T* typed = dynamic_cast<T*>(Find(parameterId));
        if (typed == nullptr) ThrowMissing(parameterId);
        return *typed;
    }

    // The collection with that fixed identifier from the registry of asset
    // collections; a missing one throws Platform::InvalidOperationException.
    [[nodiscard]] static const DebugParameters& FindCollection(std::string_view collectionId);
    // The same lookup for callers that hold an identifier from data: null
    // when no collection has it.
    [[nodiscard]] static const DebugParameters* TryFindCollection(std::string_view collectionId);

private:
    [[noreturn]] void ThrowMissing(std::string_view parameterId) const;

    std::string id;
    std::vector<std::unique_ptr<DebugParameter>> owned;
    std::vector<DebugParameter*> items;
};

class DebugCategories;

// A category of the debug menu: a name and the collection of parameters it
// shows. Categories may come in kinds of their own (types derived from this
// one); GetValues lists the categories of one kind. The collection of
// parameters outlives the category (both live until the process ends).
class DebugCategory {
public:
    DebugCategory(std::string id, std::string name,
                  const ::Orvex::Corvalis::Debug::DebugParameters& debugParameters)
        : id(std::move(id)), name(std::move(name)), debugParameters(debugParameters) {}
    virtual ~DebugCategory() = default;
    DebugCategory(const DebugCategory&) = delete;
    DebugCategory& operator=(const DebugCategory&) = delete;

    [[nodiscard]] const std::string& Id() const noexcept { return id; }
    [[nodiscard]] const std::string& Name() const noexcept { return name; }
    [[nodiscard]] const ::Orvex::Corvalis::Debug::DebugParameters& DebugParameters() const noexcept {
        return debugParameters;
    }

    // Every category, in stored order (found once by its fixed identifier).
    [[nodiscard]] static const DebugCategories& Values();
    // The categories of Values() that are of the kind Kind, in stored order;
    // GetValues<DebugCategory>() lists them all.
    template <class Kind>
    [[nodiscard]] static std::vector<const Kind*> GetValues();
    // The eleven categories, each found in Values() by its fixed identifier.
    [[nodiscard]] static const DebugCategory& General();
    [[nodiscard]] static const DebugCategory& Movement();
    [[nodiscard]] static const DebugCategory& Ball();
    [[nodiscard]] static const DebugCategory& Bot();
    [[nodiscard]] static const DebugCategory& Wallet();
    [[nodiscard]] static const DebugCategory& Action();
    [[nodiscard]] static const DebugCategory& JumpShotParameters();
    [[nodiscard]] static const DebugCategory& Ability();
    [[nodiscard]] static const DebugCategory& StaminaParameters();
    [[nodiscard]] static const DebugCategory& PromoParameters();
    [[nodiscard]] static const DebugCategory& Gameplay();

    // Makes the debug menu's option sets hold these categories' parameters
    // (idempotent). The parameters and the configuration reader call it before
    // they use the menu.
    static void InstallInDebugMenu();
    // Every parameter's current and default value back to its asset default,
    // without calling listeners. Tests and the match runner call it between
    // runs, with DebugMenuOptions::Reset.
    static void RestoreAssetDefaults();

private:
    std::string id;
    std::string name;
    const ::Orvex::Corvalis::Debug::DebugParameters& debugParameters;
};

// The collection of all categories.
class DebugCategories {
public:
    explicit DebugCategories(std::vector<std::unique_ptr<DebugCategory>> categories);

    [[nodiscard]] const std::vector<const DebugCategory*>& Items() const noexcept { return items; }
    // The categories of the kind Kind (DebugCategory or a type derived from
    // it), in collection order.
    template <class Kind>
    [[nodiscard]] std::vector<const Kind*> ItemsOf() const {
        static_assert(std::is_base_of_v<DebugCategory, Kind>, "a category kind derives from DebugCategory");
        std::vector<const Kind*> result;
        for (const DebugCategory* category : items) {
            if (const auto* typed = dynamic_cast<const Kind*>(category)) result.push_back(typed);
        }
        return result;
    }
    // The category with that identifier, or null.
    [[nodiscard]] const DebugCategory* Find(std::string_view categoryId) const noexcept;
    // The category with that identifier; a missing one throws
    // Platform::InvalidOperationException.
    [[nodiscard]] const DebugCategory& Get(std::string_view categoryId) const;

private:
    std::vector<std::unique_ptr<DebugCategory>> owned;
    std::vector<const DebugCategory*> items;
};

template <class Kind>
std::vector<const Kind*> DebugCategory::GetValues() {
    return Values().template ItemsOf<Kind>();
}

// A serialisable reference to one category of the collection of all
// categories, by the category's fixed identifier. Empty by default. The
// category found lives until the process ends. Main thread.
class DebugCategoryIndirectReference {
public:
    DebugCategoryIndirectReference() = default;
    explicit DebugCategoryIndirectReference(std::string itemIdentifier)
        : itemIdentifier(std::move(itemIdentifier)) {}

    // The identifier of the collection of all categories.
    [[nodiscard]] static std::string_view CollectionIdentifier() noexcept;
    [[nodiscard]] const std::string& ItemIdentifier() const noexcept { return itemIdentifier; }
    // The category; null when the reference is empty or names no category.
    [[nodiscard]] const DebugCategory* Get() const;
    // The category as a Kind; null as above, and for a category of another kind.
    template <class Kind>
    [[nodiscard]] const Kind* Get() const {
        return dynamic_cast<const Kind*>(Get());
    }

    friend bool operator==(const DebugCategoryIndirectReference&,
                           const DebugCategoryIndirectReference&) = default;

private:
    std::string itemIdentifier;
};

}  // namespace Orvex::Corvalis::Debug
