#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Corvalis::DevTools {

// The value of one tuning parameter, of the parameter's own kind: a switch, a
// whole number, a float or a text. Construct texts as std::string: a string
// literal would pick the bool alternative.
using OptionValue = std::variant<bool, std::int32_t, float, std::string>;

// A complete assignment of values to the tuning parameters, keyed by the
// parameter's name (names are unique across every category).
using OptionSet = std::map<std::string, OptionValue, std::less<>>;

// A readable text of a value, for messages and tests: "true", "3", "1.5", "abc".
[[nodiscard]] std::string DescribeOptionValue(const OptionValue& value);

// What the option sets need of one tuning parameter. The match simulation's
// parameters implement it; the debug menu reaches them only through this, so
// the developer tools do not depend on the simulation.
//
// Called on the main thread. SetValue must call DebugMenuOptions::Current()
// .OnPropertyChange(Name(), value) after it stored the value and ran the
// parameter's own change listeners, so the selected set follows every change.
class ITuningParameter {
public:
    virtual ~ITuningParameter() = default;

    [[nodiscard]] virtual const std::string& Name() const = 0;
    [[nodiscard]] virtual OptionValue GetDefaultValue() const = 0;
    // The value saved in the player preferences under key + Name(), or the
    // default value when none is saved.
    [[nodiscard]] virtual OptionValue GetValueFromDisk(const std::string& key) const = 0;
    // A value of another kind than the parameter's throws Platform::ArgumentException.
    virtual void SetValue(const OptionValue& value) = 0;
    // The current value, of the parameter's own kind.
    [[nodiscard]] virtual OptionValue GetValue() const = 0;
};

// Every tuning parameter, by category in collection order and in each
// category in collection order. The simulation installs its catalog with
// DebugMenuOptions::SetParameterCatalog; the catalog outlives the options.
class ITuningParameterCatalog {
public:
    virtual ~ITuningParameterCatalog() = default;

    virtual void ForEachParameter(const std::function<void(ITuningParameter&)>& visit) const = 0;
    // The name of the general parameter that holds the selected set's number.
    [[nodiscard]] virtual std::string_view CurrentSlotParameterName() const = 0;
};

}  // namespace Corvalis::DevTools
