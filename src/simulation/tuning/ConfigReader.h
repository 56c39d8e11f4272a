#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "options/OptionValue.h"
#include "platform/util/EventSource.h"

namespace Orvex::Corvalis::Debug {

// Gives every tuning parameter its value at every pass of the start-up chain
// through configuration loading: the parameter's GameplaySettings row when
// there is one, its default otherwise. The values become the debug menu's
// option set 1, which is then selected (so every parameter's SetValue runs
// and its change listeners fire), and ParsedDataEvent is raised.
//
// Main thread. A failure while the set is built (from the configuration or a
// parameter) stops the parse: ParsedDataEvent is not raised and the failure
// goes to the caller.
class ConfigReader {
public:
    ConfigReader() = delete;

    // sharedSlotList = { GetConfigSet(nothing, persist) }, then UpdateSharedConfig.
    static void ParseDataFromConfig();
    // Every parameter's name -> value, category by category in stored order:
    // from csvData when given and its line names the parameter, else from the
    // GameplaySettings row, else the parameter's default. With persist, a
    // value taken from the text or the row also becomes the parameter's
    // default (until the process ends). Starts from the debug menu's
    // LoadSetFromDisk(-1).
    [[nodiscard]] static ::Corvalis::DevTools::OptionSet GetConfigSet(std::optional<std::string_view> csvData,
                                                                      bool persist);
    // Hands sharedSlotList to the debug menu as its first set, selects set 1
    // and raises ParsedDataEvent.
    static void UpdateSharedConfig();
    // The text after the first occurrence of tag + "," up to the next line
    // feed, with every line feed and carriage return removed; empty when the
    // text lacks tag + ",", has no line feed at all, or none after the tag. A
    // plain substring search: the tag also matches the end of a longer name.
    [[nodiscard]] static std::string GetBetween(std::string_view strSource, std::string_view tag);

    // The shared option set handed to the debug menu by the last parse.
    [[nodiscard]] static const std::vector<::Corvalis::DevTools::OptionSet>& SharedSlotList() noexcept;
    // Raised when a parse has finished.
    [[nodiscard]] static Platform::EventSource<>& ParsedDataEvent();

    // Forgets the shared set (the subscribers stay). Part of the reset between runs.
    static void Reset() noexcept;
};

}  // namespace Orvex::Corvalis::Debug
