#pragma once

#include <string>

#include "accounts/services/CallbackEvents.h"
#include "accounts/services/RateImplementation.h"
#include "platform/engine/Component.h"

namespace Vox_ZrServices::Rate::Implementations {

// The rate prompt over the "zr_rate_" entry points of the native library
// "zrservices". The native library reports the prompt's steps through the
// static callbacks below on any thread; each queues the matching delegate
// operation in the shared callback queue, which every instance drains on
// the main thread in its Update, in arrival order. A report that comes
// while no delegate is started, or whose delegate is destroyed before the
// drain, is dropped.
class CApiRateImplementation final : public Platform::Component, public RateImplementation {
public:
    CApiRateImplementation() = default;

    // Calls "zr_connection_load_helper" of "zrprime", then
    // "zr_rate_startWithDelegate" with the delegate's settings and the
    // callbacks; the custom-prompt callback only when the settings do not
    // use the native prompt.
    void StartWithDelegate(Platform::Handle<ManagerDelegate::RateManagerDeleagate> managerDelegate) override;
    [[nodiscard]] bool CanShowRatePopup() override;
    bool ShowRatePopup() override;
    bool ShowRatePopupWithId(const std::string& identifier) override;
    void Disable() override;
    void Enable() override;
    void ExperienceCompleted() override;
    bool RequestIgnoreAppOnBackgroundOnce() override;
    void SetLogsEnabled(bool enabled) override;

    // The native library's callbacks (C calling convention, any thread).
    using NativeAction = void (*)();
    static void RateItPopupWillAppearCallback();
    static void RateItPopupDidAppearCallback();
    static void RatePopupWillDisappearCallback();
    static void RateItPopupDidDisappearCallback();
    static void RateItPopupBehaviourCallback(NativeAction rateBehaviour, NativeAction cancelBehaviour);

    // The queue the callbacks fill, made on first use and kept for the run.
    // The started delegate is forgotten when an engine is destroyed.
    [[nodiscard]] static Vox_ServicesUtils::CallbackEvents& SharedCallbackEvents();

protected:
    void Update() override;
};

// The rate prompt that does nothing and never shows; nothing selects it.
class FakeRateImplementation final : public Platform::Component, public RateImplementation {
public:
    void StartWithDelegate(Platform::Handle<ManagerDelegate::RateManagerDeleagate>) override {}
    [[nodiscard]] bool CanShowRatePopup() override { return false; }
    bool ShowRatePopup() override { return false; }
    bool ShowRatePopupWithId(const std::string&) override { return false; }
    void Disable() override {}
    void Enable() override {}
    void ExperienceCompleted() override {}
    bool RequestIgnoreAppOnBackgroundOnce() override { return false; }
    void SetLogsEnabled(bool) override {}
};

}  // namespace Vox_ZrServices::Rate::Implementations
