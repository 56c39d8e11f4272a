#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "options/OptionValue.h"
#include "platform/util/EventSource.h"

namespace Orvex::Corvalis::Debug {

using ::Corvalis::DevTools::OptionValue;

enum class DebugParameterKind { Float, Int, Bool, String };

// A named tuning value: the name is the parameter's key everywhere (the
// GameplaySettings configuration key after ConvertToCamelCase, the saved
// preference key, the option-set key, the parse messages); the fixed
// identifier is how the parameter sets find it. Names are unique across all
// categories.
//
// Values enter and leave as OptionValue of the parameter's own kind; another
// kind is refused with Platform::ArgumentException. Main thread only; adding
// and removing change listeners is safe from any thread.
class DebugParameter : public ::Corvalis::DevTools::ITuningParameter {
public:
    ~DebugParameter() override = default;
    DebugParameter(const DebugParameter&) = delete;
    DebugParameter& operator=(const DebugParameter&) = delete;

    [[nodiscard]] const std::string& Name() const override { return name; }
    [[nodiscard]] const std::string& Id() const noexcept { return id; }
    // Set with the asset; nothing reads it.
    [[nodiscard]] bool ShowOnDebugMenu() const noexcept { return showOnDebugMenu; }
    [[nodiscard]] virtual DebugParameterKind Kind() const noexcept = 0;

    // The value becomes the default value.
    virtual void SaveDefaultValue(const OptionValue& value) = 0;
    [[nodiscard]] OptionValue GetDefaultValue() const override = 0;
    // The value becomes the current value; the change listeners run (also when
    // the value did not change), then DebugMenuOptions::Current()
    // .OnPropertyChange(Name(), value).
    void SetValue(const OptionValue& value) override = 0;
    [[nodiscard]] OptionValue GetValueFromDisk(const std::string& key) const override = 0;
    // Writes the current value under key + Name(); does not flush.
    virtual void SaveToDisk(const std::string& key) const = 0;
    // The value this parameter's line of a comma-separated text gives
    // (ConfigReader::GetBetween); nothing for an empty entry. An entry that
    // does not parse is logged as an error and yields the default value.
    [[nodiscard]] virtual std::optional<OptionValue> TryGetValueFromCSV(std::string_view csvData) const = 0;
    // The GameplaySettings row of this parameter's key, as a float; nothing
    // without a row. The int kind truncates the value toward zero; the bool and
    // text kinds cannot take a number and give nothing (with a warning).
    [[nodiscard]] virtual std::optional<OptionValue> GetValueFromConfig() const;

    // The current and the default value back to the asset's default. Part of
    // the process-wide reset between runs; listeners are not called.
    virtual void RestoreAssetDefault() = 0;

    // A count that every SetValue and RestoreAssetDefault of any parameter
    // raises (before the change listeners run): a holder of values derived
    // from parameters compares it with the count it derived them at, and
    // converts again when it differs. Main thread.
    [[nodiscard]] static std::uint64_t ValuesGeneration() noexcept { return valuesGeneration; }

protected:
    DebugParameter(std::string name, std::string id, bool showOnDebugMenu)
        : name(std::move(name)), id(std::move(id)), showOnDebugMenu(showOnDebugMenu) {}

    // The GameplaySettings key: the name through StringUtils::ConvertToCamelCase
    // with '_' as the separator.
    [[nodiscard]] std::string ConfigurationKey() const;
    [[nodiscard]] std::optional<float> ConfigurationRowValue() const;
    // Tells the debug menu about a change.
    void NotifyDebugMenu(const OptionValue& value) const;
    [[noreturn]] void ThrowWrongKind() const;
    static void ValuesChanged() noexcept { ++valuesGeneration; }

private:
    static inline std::uint64_t valuesGeneration = 0;

    std::string name;
    std::string id;
    bool showOnDebugMenu;
};

// A parameter of one value type: its current value, its default, and the
// listeners of its changes.
template <class T>
class TypedDebugParameter : public DebugParameter {
public:
    // The current value.
    [[nodiscard]] const T& Value() const noexcept { return value; }
    [[nodiscard]] const T& DefaultValue() const noexcept { return defaultValue; }

    void SaveDefaultValue(const OptionValue& newDefault) override { defaultValue = Require(newDefault); }
    [[nodiscard]] OptionValue GetDefaultValue() const override { return OptionValue(defaultValue); }
    [[nodiscard]] OptionValue GetValue() const override { return OptionValue(value); }
    void SetValue(const OptionValue& newValue) override {
        value = Require(newValue);
        ValuesChanged();
        OnChangedEvent.Raise(value);
        NotifyDebugMenu(newValue);
    }
    void RestoreAssetDefault() override {
        value = assetDefault;
        defaultValue = assetDefault;
        ValuesChanged();
    }

    // Called with the new value by every SetValue.
    Platform::EventSource<const T&> OnChangedEvent;

protected:
    TypedDebugParameter(std::string name, std::string id, bool showOnDebugMenu, T assetDefaultValue)
        : DebugParameter(std::move(name), std::move(id), showOnDebugMenu),
          value(assetDefaultValue),
          defaultValue(assetDefaultValue),
          assetDefault(std::move(assetDefaultValue)) {}

    [[nodiscard]] const T& Require(const OptionValue& boxed) const {
        const T* typed = std::get_if<T>(&boxed);
        if (typed == nullptr) ThrowWrongKind();
        return *typed;
    }

private:
    T value;
    T defaultValue;
    T assetDefault;
};

class DebugFloatParameter final : public TypedDebugParameter<float> {
public:
    DebugFloatParameter(std::string name, std::string id, bool showOnDebugMenu, float assetDefault)
        : TypedDebugParameter(std::move(name), std::move(id), showOnDebugMenu, assetDefault) {}
    [[nodiscard]] DebugParameterKind Kind() const noexcept override { return DebugParameterKind::Float; }
    [[nodiscard]] OptionValue GetValueFromDisk(const std::string& key) const override;
    void SaveToDisk(const std::string& key) const override;
    [[nodiscard]] std::optional<OptionValue> TryGetValueFromCSV(std::string_view csvData) const override;
};

class DebugIntParameter final : public TypedDebugParameter<std::int32_t> {
public:
    DebugIntParameter(std::string name, std::string id, bool showOnDebugMenu, std::int32_t assetDefault)
        : TypedDebugParameter(std::move(name), std::move(id), showOnDebugMenu, assetDefault) {}
    [[nodiscard]] DebugParameterKind Kind() const noexcept override { return DebugParameterKind::Int; }
    [[nodiscard]] OptionValue GetValueFromDisk(const std::string& key) const override;
    void SaveToDisk(const std::string& key) const override;
    [[nodiscard]] std::optional<OptionValue> TryGetValueFromCSV(std::string_view csvData) const override;
    [[nodiscard]] std::optional<OptionValue> GetValueFromConfig() const override;
};

class DebugBoolParameter final : public TypedDebugParameter<bool> {
public:
    DebugBoolParameter(std::string name, std::string id, bool showOnDebugMenu, bool assetDefault)
        : TypedDebugParameter(std::move(name), std::move(id), showOnDebugMenu, assetDefault) {}
    [[nodiscard]] DebugParameterKind Kind() const noexcept override { return DebugParameterKind::Bool; }
    [[nodiscard]] OptionValue GetValueFromDisk(const std::string& key) const override;
    void SaveToDisk(const std::string& key) const override;
    [[nodiscard]] std::optional<OptionValue> TryGetValueFromCSV(std::string_view csvData) const override;
    [[nodiscard]] std::optional<OptionValue> GetValueFromConfig() const override;
};

class DebugStringParameter final : public TypedDebugParameter<std::string> {
public:
    DebugStringParameter(std::string name, std::string id, bool showOnDebugMenu, std::string assetDefault)
        : TypedDebugParameter(std::move(name), std::move(id), showOnDebugMenu, std::move(assetDefault)) {}
    [[nodiscard]] DebugParameterKind Kind() const noexcept override { return DebugParameterKind::String; }
    [[nodiscard]] OptionValue GetValueFromDisk(const std::string& key) const override;
    void SaveToDisk(const std::string& key) const override;
    [[nodiscard]] std::optional<OptionValue> TryGetValueFromCSV(std::string_view csvData) const override;
    [[nodiscard]] std::optional<OptionValue> GetValueFromConfig() const override;
};

// A serialisable reference to one parameter: the fixed identifiers of its
// collection and of the parameter, for data and tools that name a parameter
// without holding it. Empty by default. The parameter found lives until the
// process ends. Main thread.
class DebugParameterIndirectReference {
public:
    DebugParameterIndirectReference() = default;
    DebugParameterIndirectReference(std::string collectionIdentifier, std::string itemIdentifier)
        : collectionIdentifier(std::move(collectionIdentifier)), itemIdentifier(std::move(itemIdentifier)) {}

    [[nodiscard]] const std::string& CollectionIdentifier() const noexcept { return collectionIdentifier; }
    [[nodiscard]] const std::string& ItemIdentifier() const noexcept { return itemIdentifier; }
    // The parameter; null when the reference is empty or names a collection
    // or a parameter that does not exist.
    [[nodiscard]] DebugParameter* Get() const;
    // The parameter as a T; null as above, and for a parameter of another kind.
    template <class T>
    [[nodiscard]] T* Get() const {
        return dynamic_cast<T*>(Get());
    }

    friend bool operator==(const DebugParameterIndirectReference&,
                           const DebugParameterIndirectReference&) = default;

private:
    std::string collectionIdentifier;
    std::string itemIdentifier;
};

// The text parsers of the kinds. Each takes a parameter's entry and its name;
// a failure other than an empty entry logs the error "Failed to parse
// '<entry>' as <kind> of <name> -- Using default value instead.".
class ParameterParsers {
public:
    ParameterParsers() = delete;
    // Every ',' becomes '.', then a float in the invariant culture with any
    // number style: surrounding blanks, a leading or trailing sign,
    // parentheses for a negative value, a decimal point, an exponent.
    [[nodiscard]] static std::optional<float> StringToFloat(std::string_view entry, std::string_view name);
    // A plain integer: surrounding blanks and a leading sign; no comma change.
    [[nodiscard]] static std::optional<std::int32_t> StringToInt(std::string_view entry,
                                                                 std::string_view name);
    // "FALSE" anywhere gives false (tested first), else "TRUE" anywhere gives
    // true; case-sensitive.
    [[nodiscard]] static std::optional<bool> StringToBool(std::string_view entry, std::string_view name);
};

}  // namespace Orvex::Corvalis::Debug
