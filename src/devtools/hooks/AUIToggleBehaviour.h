#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"

namespace Platform {
class Toggle;
}

namespace Corvalis::DevTools {

// A debug panel's toggle bound to developer switches: when created it shows
// InitialValue and calls OnClick with every change of the toggle. Dispose
// removes every change handler from the toggle (the panel's own included).
// Main thread.
class AUIToggleBehaviour : public Platform::Component {
public:
    // Set in the scene, held weakly.
    Platform::Handle<Platform::Toggle> toggle;

    void Dispose();

protected:
    [[nodiscard]] virtual bool InitialValue() const = 0;
    virtual void OnClick(bool isEnabled) = 0;

    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Subscription listener;
};

// SkipAllTutorials.
class SkipTutorialToggleBehaviour final : public AUIToggleBehaviour {
protected:
    [[nodiscard]] bool InitialValue() const override;
    void OnClick(bool isEnabled) override;
};

// InstantGameplayState; a click also writes UnlockAllTiers, so that the
// instant match may play any tier.
class SkipToMatchBehaviour final : public AUIToggleBehaviour {
protected:
    [[nodiscard]] bool InitialValue() const override;
    void OnClick(bool isEnabled) override;
};

// UnlockAllCharactersAndEquipments.
class UnlockAllCharactersAndEquipmentsToggleBehaviour final : public AUIToggleBehaviour {
protected:
    [[nodiscard]] bool InitialValue() const override;
    void OnClick(bool isEnabled) override;
};

}  // namespace Corvalis::DevTools
