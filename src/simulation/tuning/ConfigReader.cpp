/*
 * Builds the option set that gives each tuning parameter its value and passes it to the debug
 * menu. A parse collects the values, replaces the shared list, then hands that list over, selects
 * it and raises the event. The list and the event are function-local statics, so they exist from
 * their first use, and the list is empty until a parse has succeeded.
 */
#include "simulation/tuning/ConfigReader.h"

#include "options/DebugMenuOptions.h"
#include "simulation/tuning/DebugCategory.h"
#include "simulation/tuning/DebugParameter.h"

namespace Orvex::Corvalis::Debug {

using ::Corvalis::DevTools::DebugMenuOptions;
using ::Corvalis::DevTools::OptionSet;

namespace {

std::vector<OptionSet>& SharedSlots() {
    static std::vector<OptionSet> sharedSlotList;
    return sharedSlotList;
}

}  // namespace

void ConfigReader::ParseDataFromConfig() {
    std::vector<OptionSet> sets(1);
    sets[0] = GetConfigSet(std::nullopt, true);
    // Replaced only after GetConfigSet has returned, so a failure there leaves the list of the
    // previous parse as it was.
    SharedSlots() = std::move(sets);
    UpdateSharedConfig();
}

OptionSet ConfigReader::GetConfigSet(std::optional<std::string_view> csvData, bool persist) {
    DebugCategory::InstallInDebugMenu();
    // Entries loaded here stay in the result unless a parameter of the same name overwrites them
    // below.
    OptionSet set = DebugMenuOptions::Current().LoadSetFromDisk(-1);
    for (const DebugCategory* category : DebugCategory::Values().Items()) {
        for (DebugParameter* parameter : category->DebugParameters().Items()) {
            if (csvData) {
                if (std::optional<OptionValue> fromText = parameter->TryGetValueFromCSV(*csvData)) {
                    // Must come before the move on the next line, which leaves the value
                    // unspecified.
                    if (persist) parameter->SaveDefaultValue(*fromText);
                    set[parameter->Name()] = std::move(*fromText);
                    continue;
                }
            }
            std::optional<OptionValue> fromConfig = parameter->GetValueFromConfig();
            if (fromConfig) {
                if (persist) parameter->SaveDefaultValue(*fromConfig);
                set[parameter->Name()] = std::move(*fromConfig);
            } else {
                set[parameter->Name()] = parameter->GetDefaultValue();
            }
        }
    }
    return set;
}

void ConfigReader::UpdateSharedConfig() {
    DebugCategory::InstallInDebugMenu();
    DebugMenuOptions& options = DebugMenuOptions::Current();
    options.SetSharedConfig(SharedSlots());
    // Set 1 is the list's first entry, so the list has to be handed over before it is selected.
    options.SetCurrentSet(1);
    ParsedDataEvent().Raise();
}

std::string ConfigReader::GetBetween(std::string_view strSource, std::string_view tag) {
    const std::string marker = std::string(tag) + ",";
    const std::size_t found = strSource.find(marker);
    // In "Speed,5\r\nJump,7" the tag Speed gives "5", while Jump gives an empty string because no
    // line feed follows the 7.
    if (found == std::string_view::npos || strSource.find('\n') == std::string_view::npos) return {};
    const std::size_t start = found + marker.size();
    const std::size_t end = strSource.find('\n', start);
    if (end == std::string_view::npos) return {};
    std::string entry;
    entry.reserve(end - start);
    for (const char c : strSource.substr(start, end - start)) {
        if (c != '\n' && c != '\r') entry.push_back(c);
    }
    return entry;
}

const std::vector<OptionSet>& ConfigReader::SharedSlotList() noexcept { return SharedSlots(); }

Platform::EventSource<>& ConfigReader::ParsedDataEvent() {
    static Platform::EventSource<> parsedDataEvent;
    return parsedDataEvent;
}

void ConfigReader::Reset() noexcept { SharedSlots().clear(); }

}  // namespace Orvex::Corvalis::Debug
