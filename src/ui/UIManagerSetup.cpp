/*
 * Keeps one manager's table of window types. The constructor fixes which layer and group values
 * exist, and Register checks a type against them, appends it to the lists and writes its entry
 * last. The lookups then read that entry or a copy of a group's list.
 */
#include "ui/UIManagerSetup.h"

#include <algorithm>

#include "platform/util/Exceptions.h"
#include "ui/UIExceptions.h"

namespace Orvex::UI {

UIManagerSetupBase::UIManagerSetupBase(const std::vector<int>& layers, const std::vector<int>& groups) {
    // Indexing creates the empty list, so Register can later tell a known value from an unknown
    // one with find alone.
    for (int layer : layers) uisPerLayer_[layer];
    for (int group : groups) uisPerGroup_[group];
}

bool UIManagerSetupBase::HasUIEntry(UIType uiType) const { return registry_.count(uiType) != 0; }

const UIEntryRecord* UIManagerSetupBase::FindEntry(UIType uiType) const {
    auto it = registry_.find(uiType);
    return it == registry_.end() ? nullptr : &it->second;
}

std::vector<UIType> UIManagerSetupBase::TypesOfGroup(int group) const {
    auto it = uisPerGroup_.find(group);
    return it == uisPerGroup_.end() ? std::vector<UIType>{} : it->second;
}

void UIManagerSetupBase::Register(UIType type, int layer, int priority, UICachingMode mode,
                                  std::optional<std::string> templateGuid, std::vector<int> groups,
                                  const std::string& layerName, const std::vector<std::string>& groupNames) {
    if (!type) throw Platform::ArgumentNullException("type");
    if (!type.IsWindowType())
        throw Platform::ArgumentException(type.FullName() + " Must be a derived class of UIComponent.");
    // Searches the list rather than the entries, so a type whose earlier registration threw at its
    // layer or group is refused here too.
    if (std::find(allRegisteredTypes_.begin(), allRegisteredTypes_.end(), type) !=
        allRegisteredTypes_.end()) {
        throw Platform::ArgumentException(type.FullName() +
                                          " was already registered for this or other UIManager.");
    }
    allRegisteredTypes_.push_back(type);
    auto layerList = uisPerLayer_.find(layer);
    if (layerList == uisPerLayer_.end()) throw KeyNotFoundException(layerName);
    layerList->second.push_back(type);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        auto groupList = uisPerGroup_.find(groups[i]);
        if (groupList == uisPerGroup_.end()) throw KeyNotFoundException(groupNames[i]);
        groupList->second.push_back(type);
    }
    // Reached only once the layer and all groups were found, so HasUIEntry stays false for a
    // registration that threw halfway.
    registry_.emplace(type, UIEntryRecord{mode, layer, std::move(groups), priority, std::move(templateGuid)});
}

}  // namespace Orvex::UI
