#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "options/OptionValue.h"
#include "platform/util/EventSource.h"

namespace Corvalis::DevTools {

// The object behind the debug menu's options: eight option sets, each a value
// for every tuning parameter, and the number of the selected one. Set 1 is
// the configuration the game loaded (replaced at every configuration load);
// sets 2 to 7 are developers' variants kept in the player preferences; set 8
// starts from the parameters' defaults in every run. Selecting a set gives
// every parameter that set's value, and every later change of a parameter is
// written into the selected set.
//
// Saved sets: key "Set_{index}_" + parameter name, index = set number - 1,
// values encoded as OptionPrefs says.
//
// One instance, Current(), made on first use from the installed parameter
// catalog and the player preferences (so an engine must exist). Main thread
// only; no locking.
class DebugMenuOptions {
public:
    static constexpr std::int32_t TotalNumberOfConfigSlots = 8;

    // The tier the developer instant-gameplay state plays on; not saved.
    static inline std::int32_t PlayOnTier = 1;

    DebugMenuOptions(const DebugMenuOptions&) = delete;
    DebugMenuOptions& operator=(const DebugMenuOptions&) = delete;

    // The single instance, created on first use: the debug console's
    // system-information, profiler and problem-report pages are switched off;
    // set n (1 to 7) is LoadSetFromDisk(n - 1), set 8 CreateEmptySet(); set 1
    // is selected.
    [[nodiscard]] static DebugMenuOptions& Current();
    // The parameters the sets hold. Borrowed: the catalog outlives every use
    // of the options. Installing drops the instance, so the next Current()
    // reads the sets again for the new catalog.
    static void SetParameterCatalog(const ITuningParameterCatalog* catalog) noexcept;
    [[nodiscard]] static const ITuningParameterCatalog* ParameterCatalog() noexcept;
    // Drops the instance and sets PlayOnTier back to 1; the catalog stays.
    // The match runner and the tests call it between runs.
    static void Reset() noexcept;

    // The developer switch UseDebugConfig.
    [[nodiscard]] static bool UseDebugConfig() noexcept;

    // The number of the selected set, 1 to 8.
    [[nodiscard]] std::int32_t CurrentSet() const noexcept { return currentSetIndex; }
    // Selects set n: nothing happens for n outside 1 to 8, or for n >= 2 while
    // UseDebugConfig is off. Otherwise set n's entry for the current-slot
    // parameter becomes n and every parameter gets SetValue with set n's value
    // for its name, in catalog order. A parameter missing from the set throws
    // Platform::ArgumentException "The given key '<name>' was not present in
    // the dictionary." (the parameters before it have their new values).
    void SetCurrentSet(std::int32_t n);

    // A new set: every parameter's GetValueFromDisk("Set_" + index + "_").
    // Index -1 gives the defaults, since nothing is stored under that prefix.
    // Two parameters of one name throw Platform::ArgumentException "An item
    // with the same key has already been added. Key: <name>".
    [[nodiscard]] OptionSet LoadSetFromDisk(std::int32_t index) const;
    // LoadSetFromDisk(-1).
    [[nodiscard]] OptionSet CreateEmptySet() const { return LoadSetFromDisk(-1); }
    // Copies the given sets into the slots from set 1 on. More than eight
    // throw Platform::ArgumentException and change nothing.
    void SetSharedConfig(const std::vector<OptionSet>& sharedSet);

    // Writes sets 2 to 7 to the player preferences and flushes them.
    static void SaveAllSets();
    // Writes set index + 1 under the prefix with that index, then flushes.
    void SaveSetToDisk(std::int32_t index);
    // Selects the current set again; the match start calls it so that every
    // match begins with exactly that set's values.
    static void ApplyData();

    // Called by every tuning parameter's SetValue after the parameter stored
    // the value and ran its own listeners: raises PropertyChanged, then stores
    // the value in the selected set.
    void OnPropertyChange(const std::string& propertyName, const OptionValue& value);
    void UpdatePropertyOnCurrentSlot(const std::string& propertyName, const OptionValue& value);

    // The set numbered `number` (1 to 8); ArgumentOutOfRangeException otherwise.
    [[nodiscard]] const OptionSet& Set(std::int32_t number) const;

    // (this object, the property name) after every parameter change.
    Platform::EventSource<const DebugMenuOptions&, const std::string&> PropertyChanged;

private:
    DebugMenuOptions();

    [[nodiscard]] static std::string Prefix(std::int32_t index);

    std::array<OptionSet, TotalNumberOfConfigSlots> slotList;
    std::int32_t currentSetIndex = 1;
};

}  // namespace Corvalis::DevTools
