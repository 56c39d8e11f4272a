/*
 * Fetches values for tuning parameters from saved preferences, comma-separated text and the
 * current gameplay configuration, and turns each into the parameter's own kind. The getters only
 * return what they found; a parameter changes when a caller passes that value to SetValue, which
 * stores it, runs the listeners and ends in NotifyDebugMenu. Text passes from
 * ConfigReader::GetBetween through ParameterParsers, while configuration rows arrive as floats
 * that each kind keeps, truncates or refuses. An empty optional means the source gives no value,
 * so the caller can leave the parameter as it is.
 */
#include "simulation/tuning/DebugParameter.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/util/StringUtils.h"
#include "options/DebugMenuOptions.h"
#include "options/OptionPrefs.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "simulation/tuning/ConfigReader.h"
#include "simulation/tuning/DebugCategory.h"
#include "simulation/tuning/IGameplayConfiguration.h"

namespace Orvex::Corvalis::Debug {

using ::Corvalis::DevTools::OptionPrefs;

namespace {

// The result is a view into the caller's buffer, so that buffer must outlive it. Text made only of
// blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view Blanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

void LogParseFailure(std::string_view entry, std::string_view kind, std::string_view name) {
    Platform::Log::Error("Failed to parse '" + std::string(entry) + "' as " + std::string(kind) + " of " +
                         std::string(name) + " -- Using default value instead.");
}

// The float of a trimmed text in any number style, or nothing.
std::optional<float> ParseAnyFloat(std::string_view text) {
    bool negative = false;
    // Parentheses and a minus sign each flip the result, so "(1.5)" gives -1.5 and "(-1.5)" gives
    // 1.5.
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        negative = true;
        text = Trim(text.substr(1, text.size() - 2));
    }
    // At most one sign is taken, the trailing one first: "1.5-" gives -1.5.
    if (!text.empty() && (text.back() == '-' || text.back() == '+')) {
        if (text.back() == '-') negative = !negative;
        text = Trim(text.substr(0, text.size() - 1));
    } else if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        if (text.front() == '-') negative = !negative;
        text = Trim(text.substr(1));
    }
    // A second sign is refused here, as in "-5-" or "+-5". Without this test from_chars would
    // accept the remaining '-' by itself and the two signs would cancel out.
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    float parsed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, parsed, std::chars_format::general);
    // The whole text must be used up: "1.5x" stops early and fails, as does a number outside the
    // float range.
    if (error != std::errc() || stop != end) return std::nullopt;
    return negative ? -parsed : parsed;
}

std::optional<std::int32_t> ParsePlainInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text = text.substr(1);
    }
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    // The magnitude is held in 64 bits because 2147483648 does not fit in 32, yet "-2147483648" is
    // a valid result. The range test therefore comes after the sign is applied. No blank may stand
    // between sign and digits, since from_chars skips none.
    std::int64_t magnitude = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, magnitude);
    if (error != std::errc() || stop != end) return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

void WarnNumberForKind(std::string_view kind, const std::string& name) {
    Platform::Log::Warning("[ConfigReader] The GameplaySettings row of " + name +
                           " holds a number, which a " + std::string(kind) +
                           " parameter cannot take; it keeps its value.");
}

}  // namespace

std::optional<float> ParameterParsers::StringToFloat(std::string_view entry, std::string_view name) {
    if (entry.empty()) return std::nullopt;
    // Works on a copy, so the failure message still shows the entry with its commas. Since every
    // comma becomes a point, "1,000" reads as 1, and "1,000.5" turns into "1.000.5" and fails.
    std::string text(entry);
    for (char& c : text) {
        if (c == ',') c = '.';
    }
    const std::optional<float> parsed = ParseAnyFloat(Trim(text));
    if (!parsed) LogParseFailure(entry, "float", name);
    return parsed;
}

std::optional<std::int32_t> ParameterParsers::StringToInt(std::string_view entry, std::string_view name) {
    if (entry.empty()) return std::nullopt;
    const std::optional<std::int32_t> parsed = ParsePlainInteger(Trim(entry));
    if (!parsed) LogParseFailure(entry, "int", name);
    return parsed;
}

// Searches for substrings, so blanks or other text around the word do no harm and no trimming is
// needed. An entry holding both words gives false; "true" in lower case matches neither and is
// logged.
std::optional<bool> ParameterParsers::StringToBool(std::string_view entry, std::string_view name) {
    if (entry.find("FALSE") != std::string_view::npos) return false;
    if (entry.find("TRUE") != std::string_view::npos) return true;
    LogParseFailure(entry, "bool", name);
    return std::nullopt;
}

// Serves the float kind as it stands; the other three kinds override it.
std::optional<OptionValue> DebugParameter::GetValueFromConfig() const {
    const std::optional<float> row = ConfigurationRowValue();
    if (!row) return std::nullopt;
    return OptionValue(*row);
}

std::string DebugParameter::ConfigurationKey() const {
    return Core::StringUtils::ConvertToCamelCase(name, '_');
}

// No current configuration and no matching row look the same to callers. Nothing is cached, so
// each call sees the configuration current at that moment.
std::optional<float> DebugParameter::ConfigurationRowValue() const {
    const IGameplayConfiguration* configuration = IGameplayConfiguration::Current();
    if (configuration == nullptr) return std::nullopt;
    return configuration->FindGameplaySetting(ConfigurationKey());
}

void DebugParameter::NotifyDebugMenu(const OptionValue& value) const {
    // Installing comes first so that the menu's option sets already hold this parameter when the
    // change is reported, even if this is the first use of the menu.
    DebugCategory::InstallInDebugMenu();
    ::Corvalis::DevTools::DebugMenuOptions::Current().OnPropertyChange(name, value);
}

// Reached from Require before anything is assigned, so a refused value leaves the current value,
// the default and the generation count untouched.
void DebugParameter::ThrowWrongKind() const {
    throw Platform::ArgumentException("A value of another kind cannot be given to the tuning parameter " +
                                      name + ".");
}

// ---- float ----

OptionValue DebugFloatParameter::GetValueFromDisk(const std::string& key) const {
    // Passes the present default, which SaveDefaultValue may have moved away from the asset's
    // default.
    return OptionPrefs::Read(key + Name(), GetDefaultValue());
}

void DebugFloatParameter::SaveToDisk(const std::string& key) const {
    OptionPrefs::Write(key + Name(), Value());
}

std::optional<OptionValue> DebugFloatParameter::TryGetValueFromCSV(std::string_view csvData) const {
    const std::string entry = ConfigReader::GetBetween(csvData, Name());
    if (entry.empty()) return std::nullopt;
    const std::optional<float> parsed = ParameterParsers::StringToFloat(entry, Name());
    // An unreadable entry such as "abc" yields the default rather than nothing, so a caller that
    // applies the result replaces the current value with the default.
    return parsed ? OptionValue(*parsed) : GetDefaultValue();
}

// ---- int ----

OptionValue DebugIntParameter::GetValueFromDisk(const std::string& key) const {
    return OptionPrefs::Read(key + Name(), GetDefaultValue());
}

void DebugIntParameter::SaveToDisk(const std::string& key) const {
    OptionPrefs::Write(key + Name(), Value());
}

std::optional<OptionValue> DebugIntParameter::TryGetValueFromCSV(std::string_view csvData) const {
    const std::string entry = ConfigReader::GetBetween(csvData, Name());
    if (entry.empty()) return std::nullopt;
    // Stricter than the configuration path: the text "2.5" is logged and gives the default, while
    // a row of 2.5 gives 2.
    const std::optional<std::int32_t> parsed = ParameterParsers::StringToInt(entry, Name());
    return parsed ? OptionValue(*parsed) : GetDefaultValue();
}

std::optional<OptionValue> DebugIntParameter::GetValueFromConfig() const {
    const std::optional<float> row = ConfigurationRowValue();
    if (!row) return std::nullopt;
    // Toward zero; values beyond the integer range (and NaN) saturate as the
    // nearest end (NaN as 0), instead of being undefined.
    const float truncated = std::trunc(*row);
    // NaN must be caught first: it compares false with both limits and would otherwise reach the
    // cast.
    if (std::isnan(truncated)) return OptionValue(std::int32_t{0});
    if (truncated <= static_cast<float>(std::numeric_limits<std::int32_t>::min())) {
        return OptionValue(std::numeric_limits<std::int32_t>::min());
    }
    // The largest 32-bit integer has no exact float and rounds up to 2147483648, hence >= and not
    // >. The next float below, 2147483520, converts exactly.
    if (truncated >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
        return OptionValue(std::numeric_limits<std::int32_t>::max());
    }
    return OptionValue(static_cast<std::int32_t>(truncated));
}

// ---- bool ----

OptionValue DebugBoolParameter::GetValueFromDisk(const std::string& key) const {
    return OptionPrefs::Read(key + Name(), GetDefaultValue());
}

void DebugBoolParameter::SaveToDisk(const std::string& key) const {
    OptionPrefs::Write(key + Name(), Value());
}

std::optional<OptionValue> DebugBoolParameter::TryGetValueFromCSV(std::string_view csvData) const {
    const std::string entry = ConfigReader::GetBetween(csvData, Name());
    if (entry.empty()) return std::nullopt;
    const std::optional<bool> parsed = ParameterParsers::StringToBool(entry, Name());
    return parsed ? OptionValue(*parsed) : GetDefaultValue();
}

std::optional<OptionValue> DebugBoolParameter::GetValueFromConfig() const {
    // The lookup serves only the warning. It tests that a row exists, not its value, so a row of 0
    // warns too.
    if (ConfigurationRowValue()) WarnNumberForKind("bool", Name());
    return std::nullopt;
}

// ---- text ----

OptionValue DebugStringParameter::GetValueFromDisk(const std::string& key) const {
    return OptionPrefs::Read(key + Name(), GetDefaultValue());
}

void DebugStringParameter::SaveToDisk(const std::string& key) const {
    OptionPrefs::Write(key + Name(), Value());
}

// Text needs no parsing, so there is no failure case and no fallback to the default; the entry is
// returned exactly as GetBetween gave it.
std::optional<OptionValue> DebugStringParameter::TryGetValueFromCSV(std::string_view csvData) const {
    std::string entry = ConfigReader::GetBetween(csvData, Name());
    if (entry.empty()) return std::nullopt;
    return OptionValue(std::move(entry));
}

std::optional<OptionValue> DebugStringParameter::GetValueFromConfig() const {
    if (ConfigurationRowValue()) WarnNumberForKind("text", Name());
    return std::nullopt;
}

// Looks both identifiers up again on each call. TryFindCollection is used because an unknown
// collection in data must give null, where FindCollection would throw.
DebugParameter* DebugParameterIndirectReference::Get() const {
    if (itemIdentifier.empty()) return nullptr;
    const DebugParameters* collection = DebugParameters::TryFindCollection(collectionIdentifier);
    return collection != nullptr ? collection->Find(itemIdentifier) : nullptr;
}

}  // namespace Orvex::Corvalis::Debug
