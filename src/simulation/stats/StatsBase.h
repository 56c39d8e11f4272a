#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Object.h"
#include "simulation/stats/Attribute.h"

namespace Orvex::Corvalis::Stats {

// A stat with an upgrade level.
class IStatsLevel {
public:
    virtual ~IStatsLevel() = default;
    [[nodiscard]] virtual std::int32_t StatsLevel() const = 0;
};

// A stat the character and equipment screens draw as a bar.
class IVisualizableStats {
public:
    virtual ~IVisualizableStats() = default;
    // Localization key of the stat's name.
    [[nodiscard]] virtual std::string DisplayNameKey() const = 0;
    // The stat's picture; null when there is none.
    [[nodiscard]] virtual Platform::Handle<Platform::Asset> Icon() const = 0;
    [[nodiscard]] virtual Attribute& VisualAttribute() = 0;
    [[nodiscard]] virtual const Attribute& VisualAttribute() const = 0;
    // The highest value a bar of this stat can show.
    [[nodiscard]] virtual float GetMaxVisualValue() const = 0;
};

// A stat record with one attribute. Records are created once by the stat
// calculators, which then add modifiers to the attribute; readers take values
// through the records' accessors. Records have identity: no copies.
class StatsBase {
public:
    StatsBase(const StatsBase&) = delete;
    StatsBase& operator=(const StatsBase&) = delete;
    virtual ~StatsBase() = default;

    [[nodiscard]] Attribute& ActualAttribute() noexcept { return actualAttribute_; }
    [[nodiscard]] const Attribute& ActualAttribute() const noexcept { return actualAttribute_; }

protected:
    explicit StatsBase(Attribute actualAttribute) : actualAttribute_(std::move(actualAttribute)) {}

private:
    Attribute actualAttribute_;
};

// A stat record made of component records, one per runtime type. The
// components are shared with whoever created them.
class StatsCompositionBase {
public:
    StatsCompositionBase(const StatsCompositionBase&) = delete;
    StatsCompositionBase& operator=(const StatsCompositionBase&) = delete;
    virtual ~StatsCompositionBase() = default;

    // The component entered under exactly type T; null when there is none.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> GetStats() const {
        const auto it = compositionStats_.find(std::type_index(typeid(T)));
        if (it == compositionStats_.end()) return nullptr;
        return std::static_pointer_cast<T>(it->second);
    }
    [[nodiscard]] const std::map<std::type_index, std::shared_ptr<StatsBase>>& CompositionStats()
        const noexcept {
        return compositionStats_;
    }

protected:
    // Enters each component under its runtime type, in order. A null
    // component fails with Platform::ArgumentNullException; a second component
    // of one type fails with Platform::ArgumentException "An item with the same
    // key has already been added. Key: " and the type's name.
    explicit StatsCompositionBase(const std::vector<std::shared_ptr<StatsBase>>& components);

private:
    std::map<std::type_index, std::shared_ptr<StatsBase>> compositionStats_;
};

}  // namespace Orvex::Corvalis::Stats
