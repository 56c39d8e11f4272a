#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/util/EventSource.h"

namespace Corvalis::UI {

// An on/off switch over a button (the settings' music, sound and
// advertising switches). Setting IsOn stores the value and shows it (onMask
// opaque and offMask transparent when on, the other way round when off;
// their colours kept) without raising anything; a click of the button flips
// it, then raises OnValueChangedEvent with the new value. Nothing is shown
// when it starts: the template's look stands until the first set or click.
// It listens to the button from its start to its destruction. Main thread.
class OnOffSwitch final : public Platform::Component {
public:
    Platform::Handle<Platform::Button> button;
    Platform::Handle<Platform::Image> onMask;
    Platform::Handle<Platform::Image> offMask;
    Platform::EventSource<bool> OnValueChangedEvent;

    [[nodiscard]] bool IsOn() const noexcept { return isOn; }
    void SetIsOn(bool value);

protected:
    void Start() override;

private:
    void OnClick();

    bool isOn = false;
    Platform::Subscription clicked;
};

}  // namespace Corvalis::UI
