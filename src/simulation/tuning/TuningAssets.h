#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "simulation/tuning/DebugParameter.h"

// The stored form of the tuning assets: what the collections of data assets,
// looked up by fixed identifier, hold for the parameters and categories.
namespace Orvex::Corvalis::Debug::TuningAssets {

// A default value; only the member of the parameter's kind counts.
struct AssetValue {
    float Float = 0;
    std::int32_t Int = 0;
    bool Bool = false;
    std::string_view Text;
};
constexpr AssetValue FloatValue(float value) noexcept { return {value, 0, false, {}}; }
constexpr AssetValue IntValue(std::int32_t value) noexcept { return {0, value, false, {}}; }
constexpr AssetValue BoolValue(bool value) noexcept { return {0, 0, value, {}}; }
constexpr AssetValue TextValue(std::string_view value) noexcept { return {0, 0, false, value}; }

struct ParameterAsset {
    std::string_view Id;
    std::string_view Name;
    DebugParameterKind Kind;
    AssetValue Default;
    bool ShowOnDebugMenu;
};

// A parameter collection (DebugParameters) and its items in stored order.
struct CollectionAsset {
    std::string_view Id;
    std::span<const ParameterAsset> Parameters;
};

// A category: its identifier, its name and the collection it shows.
struct CategoryAsset {
    std::string_view Id;
    std::string_view Name;
    std::string_view CollectionId;
};

// The identifier of the collection of all categories.
inline constexpr std::string_view CategoriesId = "DebugCategories";

// Every parameter collection, the parameter sets' and the empty ones.
[[nodiscard]] const std::vector<CollectionAsset>& Collections();
// The categories in their stored order.
[[nodiscard]] const std::vector<CategoryAsset>& Categories();

}  // namespace Orvex::Corvalis::Debug::TuningAssets
