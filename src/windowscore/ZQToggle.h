#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Toggle.h"
#include "platform/util/EventSource.h"

namespace Corvalis::UI {

// Shows one of two objects by a toggle's value (the shop's tabs): objectOn
// is active while the toggle is on, objectOff while it is off. It redraws on
// every value change and whenever its node becomes active. The toggle is
// the one on its node, taken when created; its listener goes with this
// component. Main thread.
class ZQToggle final : public Platform::Component {
public:
    Platform::Handle<Platform::GameObject> objectOn;
    Platform::Handle<Platform::GameObject> objectOff;

    [[nodiscard]] Platform::Toggle* Toggle() const noexcept { return toggle.Get(); }
    // Sets the toggle without raising its event, then redraws.
    void SetIsOnWithoutNotify(bool value);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Redraw(bool isOn) const;

    Platform::Handle<Platform::Toggle> toggle;
    Platform::Subscription valueChanged;
};

}  // namespace Corvalis::UI
