#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/EnumTraits.h"
#include "ui/UIComponentFactory.h"
#include "ui/UIType.h"

namespace Orvex::UI {

// One registered window type as the manager reads it, with its layer and
// groups as the numeric values of their enumeration members.
struct UIEntryRecord {
    UICachingMode CachingMode = UICachingMode::NoCaching;
    int Layer = 0;
    std::vector<int> Groups;
    int Priority = 0;
    std::optional<std::string> TemplateGuid;
};

// The enumeration-independent part of UIManagerSetup: the registered types,
// per layer and per group, and their entries. Main thread only.
class UIManagerSetupBase {
public:
    virtual ~UIManagerSetupBase() = default;
    UIManagerSetupBase(const UIManagerSetupBase&) = delete;
    UIManagerSetupBase& operator=(const UIManagerSetupBase&) = delete;

    // Whether `uiType` has an entry.
    [[nodiscard]] bool HasUIEntry(UIType uiType) const;
    // The entry of `uiType`, or null. Valid while the setup lives.
    [[nodiscard]] const UIEntryRecord* FindEntry(UIType uiType) const;
    // The types registered with `group` in registration order (empty for a
    // group nobody registered with, or a value that is not a group).
    [[nodiscard]] std::vector<UIType> TypesOfGroup(int group) const;
    [[nodiscard]] const std::vector<UIType>& AllRegisteredTypes() const noexcept {
        return allRegisteredTypes_;
    }

protected:
    // One empty list for each layer and each group value.
    UIManagerSetupBase(const std::vector<int>& layers, const std::vector<int>& groups);

    // Records `type`: see UIManagerSetup::RegisterUI. `layerName` and
    // `groupName` name a value in the key-not-found error.
    void Register(UIType type, int layer, int priority, UICachingMode mode,
                  std::optional<std::string> templateGuid, std::vector<int> groups,
                  const std::string& layerName, const std::vector<std::string>& groupNames);

private:
    std::vector<UIType> allRegisteredTypes_;
    std::map<int, std::vector<UIType>> uisPerLayer_;
    std::map<int, std::vector<UIType>> uisPerGroup_;
    std::map<UIType, UIEntryRecord> registry_;
};

// The table of the window types one UI manager may show: for each, the layer
// it opens on, its priority in the deferred per-layer queue, its caching mode,
// the id of its object template and its groups. The host fills it and hands
// it to UIManager::Initialize; from then on the manager reads it at each
// request, so a type registered later is usable at once. A setup serves one
// manager. Nothing is ever removed.
template <class TLayerEnum, class TUIGroupEnum>
class UIManagerSetup : public UIManagerSetupBase {
public:
    struct UIEntry {
        UICachingMode CachingMode = UICachingMode::NoCaching;
        TLayerEnum Layer{};
        std::vector<TUIGroupEnum> Groups;         // as given to RegisterUI
        int Priority = 0;                         // deferred enters of a layer: larger first
        std::optional<std::string> TemplateGuid;  // absent: the loader uses the type's short name
    };

    UIManagerSetup() : UIManagerSetupBase(Values<TLayerEnum>(), Values<TUIGroupEnum>()) {}

    // Records a window type. Fails with Platform::ArgumentException
    // full name + " Must be a derived class of UIComponent." for a type that
    // is not a window, and full name + " was already registered for this or
    // other UIManager." for a second registration (the first stays). A layer
    // or group that is not a member of its enumeration fails with
    // KeyNotFoundException after the type was appended to the list of all
    // types (and, for a group, to its layer's list): it then counts as
    // registered but has no entry.
    void RegisterUI(UIType type, TLayerEnum layer, int priority, UICachingMode mode,
                    std::optional<std::string> templateGuid, std::vector<TUIGroupEnum> groups) {
        std::vector<int> groupValues;
        std::vector<std::string> groupNames;
        for (TUIGroupEnum group : groups) {
            groupValues.push_back(static_cast<int>(group));
            groupNames.push_back(EnumMemberName(group));
        }
        Register(type, static_cast<int>(layer), priority, mode, std::move(templateGuid),
                 std::move(groupValues), EnumMemberName(layer), groupNames);
    }
    template <class T>
    void RegisterUI(TLayerEnum layer, int priority = 0, UICachingMode mode = UICachingMode::NoCaching,
                    std::optional<std::string> templateGuid = std::nullopt,
                    std::vector<TUIGroupEnum> groups = {}) {
        RegisterUI(UIType::Of<T>(), layer, priority, mode, std::move(templateGuid), std::move(groups));
    }

    // The entry of `type`; none for a type that is not registered.
    [[nodiscard]] std::optional<UIEntry> GetUIEntry(UIType type) const {
        const UIEntryRecord* record = FindEntry(type);
        if (record == nullptr) return std::nullopt;
        UIEntry entry{record->CachingMode,
                      static_cast<TLayerEnum>(record->Layer),
                      {},
                      record->Priority,
                      record->TemplateGuid};
        for (int group : record->Groups) entry.Groups.push_back(static_cast<TUIGroupEnum>(group));
        return entry;
    }

    // The types of `group`, in registration order (a copy).
    [[nodiscard]] std::vector<UIType> GetTypes(TUIGroupEnum group) const {
        return TypesOfGroup(static_cast<int>(group));
    }

private:
    template <class E>
    static std::vector<int> Values() {
        std::vector<int> values;
        for (E member : EnumMembersAscending<E>()) values.push_back(static_cast<int>(member));
        return values;
    }
};

}  // namespace Orvex::UI
