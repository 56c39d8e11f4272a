#include "options/DebugMenuOptions.h"

#include "options/DeveloperSettings.h"
#include "options/OptionPrefs.h"
#include "platform/debug/DebugConsole.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/util/Exceptions.h"

namespace Corvalis::DevTools {

namespace {

const ITuningParameterCatalog* catalog = nullptr;
std::unique_ptr<DebugMenuOptions>& Instance() {
    static std::unique_ptr<DebugMenuOptions> instance;
    return instance;
}

void ForEachParameter(const std::function<void(ITuningParameter&)>& visit) {
    if (catalog != nullptr) catalog->ForEachParameter(visit);
}

}  // namespace

DebugMenuOptions& DebugMenuOptions::Current() {
    std::unique_ptr<DebugMenuOptions>& instance = Instance();
    if (instance == nullptr) instance.reset(new DebugMenuOptions());
    return *instance;
}

void DebugMenuOptions::SetParameterCatalog(const ITuningParameterCatalog* newCatalog) noexcept {
    catalog = newCatalog;
    Instance().reset();
}

const ITuningParameterCatalog* DebugMenuOptions::ParameterCatalog() noexcept { return catalog; }

void DebugMenuOptions::Reset() noexcept {
    Instance().reset();
    PlayOnTier = 1;
}

bool DebugMenuOptions::UseDebugConfig() noexcept { return DeveloperSettings::UseDebugConfig.Value(); }

DebugMenuOptions::DebugMenuOptions() {
    // The debug console keeps only its options and console pages.
    Platform::Debug::DebugConsole& console = Platform::Debug::DebugConsole::Current();
    console.SetPageEnabled(Platform::Debug::ConsolePage::SystemInformation, false);
    console.SetPageEnabled(Platform::Debug::ConsolePage::Profiler, false);
    console.SetPageEnabled(Platform::Debug::ConsolePage::ProblemReport, false);
    for (std::int32_t n = 1; n < TotalNumberOfConfigSlots; ++n) slotList[n - 1] = LoadSetFromDisk(n - 1);
    slotList[TotalNumberOfConfigSlots - 1] = CreateEmptySet();
}

std::string DebugMenuOptions::Prefix(std::int32_t index) { return "Set_" + std::to_string(index) + "_"; }

void DebugMenuOptions::SetCurrentSet(std::int32_t n) {
    if (n < 1 || n > TotalNumberOfConfigSlots) return;
    if (n >= 2 && !UseDebugConfig()) return;
    currentSetIndex = n;
    OptionSet& set = slotList[n - 1];
    if (catalog != nullptr) set[std::string(catalog->CurrentSlotParameterName())] = OptionValue(n);
    ForEachParameter([&](ITuningParameter& parameter) {
        const auto it = set.find(parameter.Name());
        if (it == set.end()) {
            throw Platform::ArgumentException("The given key '" + parameter.Name() +
                                              "' was not present in the dictionary.");
        }
        // A copy: SetValue comes back through OnPropertyChange and writes this entry.
        const OptionValue value = it->second;
        parameter.SetValue(value);
    });
}

OptionSet DebugMenuOptions::LoadSetFromDisk(std::int32_t index) const {
    const std::string prefix = Prefix(index);
    OptionSet set;
    ForEachParameter([&](ITuningParameter& parameter) {
        OptionValue value = parameter.GetValueFromDisk(prefix);
        if (!set.emplace(parameter.Name(), std::move(value)).second) {
            throw Platform::ArgumentException("An item with the same key has already been added. Key: " +
                                              parameter.Name());
        }
    });
    return set;
}

void DebugMenuOptions::SetSharedConfig(const std::vector<OptionSet>& sharedSet) {
    if (sharedSet.size() > slotList.size()) {
        throw Platform::ArgumentException("At most " + std::to_string(TotalNumberOfConfigSlots) +
                                          " option sets can be shared.");
    }
    for (std::size_t i = 0; i < sharedSet.size(); ++i) slotList[i] = sharedSet[i];
}

void DebugMenuOptions::SaveAllSets() {
    DebugMenuOptions& options = Current();
    for (std::int32_t n = 2; n <= 7; ++n) {
        const std::string prefix = Prefix(n - 1);
        const OptionSet& set = options.slotList[n - 1];
        for (const auto& [name, value] : set) OptionPrefs::Write(prefix + name, value);
    }
    Platform::PlayerPrefs::Save();
}

void DebugMenuOptions::SaveSetToDisk(std::int32_t index) {
    if (index < 0 || index >= TotalNumberOfConfigSlots) {
        throw Platform::ArgumentOutOfRangeException("Option set index " + std::to_string(index) +
                                                    " is out of range.");
    }
    const std::string prefix = Prefix(index);
    for (const auto& [name, value] : slotList[index]) OptionPrefs::Write(prefix + name, value);
    Platform::PlayerPrefs::Save();
}

void DebugMenuOptions::ApplyData() {
    DebugMenuOptions& options = Current();
    options.SetCurrentSet(options.currentSetIndex);
}

void DebugMenuOptions::OnPropertyChange(const std::string& propertyName, const OptionValue& value) {
    PropertyChanged.Raise(*this, propertyName);
    UpdatePropertyOnCurrentSlot(propertyName, value);
}

void DebugMenuOptions::UpdatePropertyOnCurrentSlot(const std::string& propertyName,
                                                   const OptionValue& value) {
    slotList[currentSetIndex - 1][propertyName] = value;
}

const OptionSet& DebugMenuOptions::Set(std::int32_t number) const {
    if (number < 1 || number > TotalNumberOfConfigSlots) {
        throw Platform::ArgumentOutOfRangeException("Option set " + std::to_string(number) +
                                                    " does not exist; sets are numbered 1 to 8.");
    }
    return slotList[number - 1];
}

}  // namespace Corvalis::DevTools
