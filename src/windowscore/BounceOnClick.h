#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Button.h"

namespace Corvalis::UI {

// A press bounce: a pointer going down on an interactable button punches
// the node's scale up and back (a finished-at-once earlier bounce first, so
// that quick presses always bounce from the start scale); the pointer
// coming up plays the click sound, interactable or not. Main thread.
class BounceOnClick final : public Platform::Component,
                            public Platform::IPointerDownHandler,
                            public Platform::IPointerUpHandler {
public:
    static constexpr float PunchShare = 0.2f;  // of the start scale's height
    static constexpr float PunchSeconds = 0.3f;
    static constexpr int PunchVibrato = 10;
    static constexpr float PunchElasticity = 1;

    bool playClickSound = true;
    // The button on the same node, taken when created when not set.
    Platform::Handle<Platform::Button> button;

    [[nodiscard]] const Platform::Vector3& StartScale() const noexcept { return startScale; }

    void OnPointerDown(const Platform::PointerEventData& eventData) override;
    void OnPointerUp(const Platform::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Vector3 startScale{1, 1, 1};
};

}  // namespace Corvalis::UI
