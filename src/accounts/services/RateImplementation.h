#pragma once

#include <functional>
#include <string>

#include "accounts/services/RateSettings.h"
#include "platform/engine/Object.h"

namespace Vox_ZrServices::Rate::ManagerDelegate {

// What the rate prompt's implementation reports to its manager, in the order
// the native prompt goes through its steps (will appear, did appear, will
// disappear, did disappear). Called on the main thread, from the frame's
// drain of the native callbacks.
class RateManagerDeleagate {
public:
    virtual ~RateManagerDeleagate() = default;
    [[nodiscard]] virtual Settings::RateSettings GetSettings() = 0;
    virtual void PopupWillAppearBehaviour() = 0;
    virtual void PopupDidAppearBehaviour() = 0;
    virtual void PopupWillDisappearBehaviour() = 0;
    virtual void PopupDidDisappearBehaviour() = 0;
    // The native library asks the client to draw its own prompt; the prompt
    // calls exactly one of the two actions when the player answers.
    virtual void ShowRatePopupBehaviour(std::function<void()> rateBehaviour,
                                        std::function<void()> cancelBehaviour) = 0;
};

}  // namespace Vox_ZrServices::Rate::ManagerDelegate

namespace Vox_ZrServices::Rate::Implementations {

// The rate prompt's native side. Main thread.
class RateImplementation {
public:
    virtual ~RateImplementation() = default;
    // Starts the native prompt with the delegate's settings; the delegate is
    // held weakly and reports are dropped once it is destroyed.
    virtual void StartWithDelegate(
        Platform::Handle<ManagerDelegate::RateManagerDeleagate> managerDelegate) = 0;
    [[nodiscard]] virtual bool CanShowRatePopup() = 0;
    virtual bool ShowRatePopup() = 0;
    virtual bool ShowRatePopupWithId(const std::string& identifier) = 0;
    virtual void Disable() = 0;
    virtual void Enable() = 0;
    virtual void ExperienceCompleted() = 0;
    virtual bool RequestIgnoreAppOnBackgroundOnce() = 0;
    virtual void SetLogsEnabled(bool enabled) = 0;
};

}  // namespace Vox_ZrServices::Rate::Implementations
