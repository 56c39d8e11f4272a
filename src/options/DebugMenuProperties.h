#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/debug/DebugConsole.h"

namespace Corvalis::DevTools {

// Where a debug-menu property's value lives.
enum class DebugMenuPropertySource {
    // The tuning parameter of the same name in the installed parameter catalog.
    TuningParameter,
    // The developer switch of the same name.
    DeveloperSwitch,
    // The number of the selected option set (DebugMenuOptions::CurrentSet).
    OptionSets,
};

// One property of the debug menu: how the debug console shows it and where
// its value lives.
struct DebugMenuProperty {
    std::string_view Name;
    std::string_view Category;
    Platform::Debug::PropertyType Type = Platform::Debug::PropertyType::Float;
    std::int32_t SortPriority = 0;
    std::optional<Platform::Debug::NumberRange> Range;
    DebugMenuPropertySource Source = DebugMenuPropertySource::TuningParameter;
};

inline constexpr std::size_t DebugMenuPropertyCount = 157;
// The property of the selected set's number.
inline constexpr std::string_view CurrentSetPropertyName = "CurrentSet";

// The debug menu's properties in declaration order: the tuning parameters by
// category, the selected set ("CurrentSet", 1 to 8, shown first in "General"),
// then the developer switches ("SkipAllTutorials" first). Tuning parameters
// that the option sets hold but the menu does not show, and two switches,
// have no property.
[[nodiscard]] const std::array<DebugMenuProperty, DebugMenuPropertyCount>& DebugMenuProperties() noexcept;

// One console control per property of the table, in table order, each bound
// to its value: a tuning property reads the current value of its parameter
// and writes through the parameter's SetValue (so the change reaches the
// selected set and raises the options' property-changed event); a switch
// property reads and writes its DeveloperSetting; "CurrentSet" reads and
// selects DebugMenuOptions::Current()'s set.
//
// Every property is resolved by name now, against the installed parameter
// catalog (DebugMenuOptions::ParameterCatalog()) and the developer switches;
// the parameters found are borrowed and must outlive the controls. A failure
// throws Platform::InvalidOperationException naming the property:
//   "The debug menu needs an installed parameter catalog."
//   "The debug menu property <name> has no tuning parameter of that name in the installed parameter catalog."
//   "The debug menu property <name> is a <kind> but its tuning parameter holds a <kind>."
//   "The debug menu property <name> has no developer switch of that name."
// Main thread.
[[nodiscard]] std::vector<Platform::Debug::PropertyDefinition> MakeDebugMenuProperties();

}  // namespace Corvalis::DevTools
