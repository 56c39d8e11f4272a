#pragma once

#include <vector>

#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/util/EventSource.h"

namespace Platform {

class ToggleGroup;

// An on/off element: a tap while it is interactable, enabled and on an
// active node flips it and raises OnValueChanged with the new value. In a
// group (held weakly) at most one toggle is on: turning one on turns the
// others of the group off (each raising its own event), and a tap does not
// turn off the group's last one unless the group allows switching off.
// Main thread only.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    EventSource<bool> OnValueChanged;

    [[nodiscard]] bool IsOn() const noexcept { return isOn_; }
    // Sets the value; a change raises OnValueChanged (and tells the group).
    void SetIsOn(bool value) { Set(value, true); }
    // Sets the value without raising OnValueChanged (the group is still told).
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    [[nodiscard]] ToggleGroup* Group() const noexcept { return group_.Get(); }
    // Joins `group` (null: none), leaving the previous one.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& eventData) override;

protected:
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);

    Handle<ToggleGroup> group_;
    bool isOn_ = false;
};

// The toggles of which at most one is on (tabs). Main thread only.
class ToggleGroup : public Component {
public:
    // Whether a tap may turn off the group's only toggle that is on.
    bool allowSwitchOff = false;

    // The group's toggles that are on (at most one after any change).
    [[nodiscard]] std::vector<Toggle*> ActiveToggles() const;
    [[nodiscard]] bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    // Turns every toggle off; `notify` raises their events.
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(const Toggle& toggle);
    // `on` was turned on: the others go off.
    void NotifyToggleOn(const Toggle& on, bool notify);

    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace Platform
