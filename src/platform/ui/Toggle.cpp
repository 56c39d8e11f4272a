/*
 * Keeps toggles and their group in step through handles that can come back null. Clicks and the
 * public setters both end in Toggle::Set, which stores the value and, on a change to on, tells the
 * group. The group then calls Set(false) on its other members, and those nested calls do not reach
 * the group again.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

namespace Platform {

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* previous = group_.Get()) previous->Unregister(*this);
    group_ = Handle<ToggleGroup>(group);
    if (group == nullptr) return;
    group->Register(*this);
    // A toggle that is already on when it joins wins: the others go off and raise their events.
    if (isOn_) group->NotifyToggleOn(*this, true);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractableHere()) return;
    ToggleGroup* group = group_.Get();
    if (isOn_ && group != nullptr && !group->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = group_.Get()) group->Unregister(*this);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    isOn_ = value;
    if (value) {
        if (ToggleGroup* group = group_.Get()) group->NotifyToggleOn(*this, notify);
    }
    // Raised after the group has reacted: with A on, turning B on raises A's false first, then B's
    // true.
    if (notify) OnValueChanged.Raise(value);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const auto& held : toggles_) {
        if (Toggle* toggle = held.Get(); toggle != nullptr && toggle->IsOn()) on.push_back(toggle);
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Walks a copy, because a handler raised by Set may join or leave the group and so change
    // toggles_.
    for (const auto& held : std::vector<Handle<Toggle>>(toggles_)) {
        if (Toggle* toggle = held.Get()) toggle->Set(false, notify);
    }
}

void ToggleGroup::Register(Toggle& toggle) {
    Handle<Toggle> handle(&toggle);
    if (std::find(toggles_.begin(), toggles_.end(), handle) == toggles_.end()) toggles_.push_back(handle);
}

void ToggleGroup::Unregister(const Toggle& toggle) {
    std::erase_if(toggles_, [&](const Handle<Toggle>& held) { return held.Get() == &toggle || !held; });
}

void ToggleGroup::NotifyToggleOn(const Toggle& on, bool notify) {
    for (const auto& held : std::vector<Handle<Toggle>>(toggles_)) {
        Toggle* toggle = held.Get();
        if (toggle != nullptr && toggle != &on) toggle->Set(false, notify);
    }
}

}  // namespace Platform
