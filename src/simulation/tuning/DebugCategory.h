#pragma once

#include <memory>
#include <string>
#include <string_view>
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

private:
    [[noreturn]] void ThrowMissing(std::string_view parameterId) const;

    std::string id;
    std::vector<std::unique_ptr<DebugParameter>> owned;
    std::vector<DebugParameter*> items;
};

class DebugCategories;

// A category of the debug menu: a name and the collection of parameters it shows.
class DebugCategory {
public:
    DebugCategory(std::string id, std::string name,
                  const ::Orvex::Corvalis::Debug::DebugParameters& debugParameters)
        : id(std::move(id)), name(std::move(name)), debugParameters(debugParameters) {}
    DebugCategory(const DebugCategory&) = delete;
    DebugCategory& operator=(const DebugCategory&) = delete;

    [[nodiscard]] const std::string& Id() const noexcept { return id; }
    [[nodiscard]] const std::string& Name() const noexcept { return name; }
    [[nodiscard]] const ::Orvex::Corvalis::Debug::DebugParameters& DebugParameters() const noexcept {
        return debugParameters;
    }

    // Every category, in stored order (found once by its fixed identifier).
    [[nodiscard]] static const DebugCategories& Values();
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
    // The category with that identifier; a missing one throws
    // Platform::InvalidOperationException.
    [[nodiscard]] const DebugCategory& Get(std::string_view categoryId) const;

private:
    std::vector<std::unique_ptr<DebugCategory>> owned;
    std::vector<const DebugCategory*> items;
};

}  // namespace Orvex::Corvalis::Debug
