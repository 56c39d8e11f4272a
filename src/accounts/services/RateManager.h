#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "accounts/services/RateImplementation.h"
#include "platform/engine/Component.h"

namespace Vox_ZrServices::Rate {

// The services library's rate-the-app prompt, whose native library alone
// decides when to ask: the manager hands it the thresholds once and then
// counts the prompts shown under the current version string and tracks
// whether one is on screen. A game subclasses it with its settings; the
// prompt is active only while a subclass's component exists.
//
// When created the component becomes the instance, its node survives scene
// loads, a CApiRateImplementation is added to the same node, and the count
// is read from the player-preferences integer KeyNumShownInVersion +
// GetVersionString() (0 when absent). Main thread.
class RateManager : public Platform::Component, public ManagerDelegate::RateManagerDeleagate {
public:
    static constexpr const char* keyNumShownInVersion = "rate_num_shown_version_";

    // The manager created last; null once it is destroyed.
    [[nodiscard]] static RateManager* Instance() noexcept;

    [[nodiscard]] bool IsShowingPopup() const noexcept { return isShowingPopup; }
    [[nodiscard]] std::int32_t NumPopupsShownInCurrentVersion() const noexcept {
        return numPopupsShownInCurrentVersion;
    }
    [[nodiscard]] Implementations::RateImplementation* Implementation() const noexcept {
        return implementation;
    }

    // Starts the native prompt with this manager as its delegate.
    void Initialize();
    // When the subclass enables the prompt and its conditions are met: the
    // showing flag takes the native library's can-show answer, then the show
    // call is made whatever that answer was (its own result is not used).
    void ShowPopupOnConditions();
    void ShowPopupOnConditions(const std::string& identifier);
    void Disable();
    void Enable();
    void ExperienceCompleted();
    bool RequestIgnoreAppOnBackgroundOnce();
    void SetNativeLogsEnabled(bool isEnabled);

    void PopupWillAppearBehaviour() override;
    // Counts the prompt and stores the count under the version key.
    void PopupDidAppearBehaviour() override;
    void PopupWillDisappearBehaviour() override;
    void PopupDidDisappearBehaviour() override;
    void ShowRatePopupBehaviour(std::function<void()> rateBehaviour,
                                std::function<void()> cancelBehaviour) override;

protected:
    RateManager() = default;

    void Awake() override;
    void OnDestroy() override;

    virtual void CustomRatePopupBehaviour(std::function<void()> rateBehaviour,
                                          std::function<void()> cancelBehaviour) = 0;
    [[nodiscard]] virtual bool RateIsEnabled() = 0;
    [[nodiscard]] virtual bool ConditionsAreMet() = 0;
    [[nodiscard]] virtual std::string GetVersionString() = 0;
    virtual void OnPopupShown() = 0;
    virtual void OnPopupDismissed() = 0;

private:
    void SetImplementation();
    [[nodiscard]] std::string CountKey() { return keyNumShownInVersion + GetVersionString(); }

    std::int32_t numPopupsShownInCurrentVersion = 0;
    // A component on the same node: it lives as long as this one.
    Implementations::RateImplementation* implementation = nullptr;
    bool isShowingPopup = false;
};

// The game's rate manager with fixed settings; it starts the native prompt
// when created. Its version string is the constant "versionString", so one
// count serves every version of the application.
class GameRate final : public RateManager {
public:
    GameRate() = default;

    // The rate manager instance, when it is a GameRate.
    [[nodiscard]] static GameRate* Instance() noexcept;

    [[nodiscard]] Settings::RateSettings GetSettings() override;

protected:
    void Awake() override;

    void CustomRatePopupBehaviour(std::function<void()>, std::function<void()>) override {}
    [[nodiscard]] bool RateIsEnabled() override { return true; }
    [[nodiscard]] bool ConditionsAreMet() override { return true; }
    [[nodiscard]] std::string GetVersionString() override { return "versionString"; }
    void OnPopupShown() override {}
    void OnPopupDismissed() override {}

private:
    void SetupTestSettings();

    bool willUseNativePopup = false;
    std::string rateTitle;
    std::string rateMsg;
    std::string rateBtnLater;
    std::string rateBtnOk;
    float minimumActiveTimePerSession = 0;
    std::int32_t questionLimitPerVersion = 0;
    std::int32_t minimumSessionStarts = 0;
    float minimumDaysInterval = 0;
    std::int32_t minimumPositiveExperiences = 0;
    bool shouldUseIOSNativePopup = false;
};

}  // namespace Vox_ZrServices::Rate
