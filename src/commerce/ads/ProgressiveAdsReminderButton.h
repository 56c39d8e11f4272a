#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "commerce/ads/IProgressiveAdsSource.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"

namespace Corvalis::Ads {

// The reminder's face while a video of the cycle is left. The button is
// the one on the face's node.
class ProgressiveAdsReminderAvailableButton final : public Platform::Component {
public:
    void Initialize(std::function<void()> onClick);
    void Active(bool active);

private:
    Platform::Handle<Platform::Button> button;
    Platform::Subscription click;
};

// The reminder's face while the cycle is used up, with the time to its reset.
class ProgressiveAdsReminderUnavailableButton final : public Platform::Component {
public:
    // Set in the template.
    Platform::Handle<Platform::RichText> timerText;

    void Initialize(std::function<void()> onClick);
    void Active(bool active);
    // Shows the whole seconds of `seconds` in the short duration form ("4m 05s").
    void UpdateTimer(float seconds);

private:
    Platform::Handle<Platform::Button> button;
    Platform::Subscription click;
};

// The main menu's reminder of the progressive-videos offer: the available
// face while a video is left, the unavailable one with the time to the
// cycle's reset once it is used up; either leads to the offer's shop page.
// The whole button stays off when the ProgressiveAds feature switch is off.
// The reset time is rewritten only when its whole seconds change. Main
// thread only; the source outlives the component.
class ProgressiveAdsReminderButton final : public Platform::Component, public Platform::IInjectable {
public:
    using ProgressiveAdsState = Orvex::ZQAdsImplementation::ProgressiveAdsState;

    // The shop's display type of the offer page.
    static constexpr std::int32_t shopProgressiveRewardDisplayTypeId = 130;

    // Set in the template.
    Platform::Handle<ProgressiveAdsReminderAvailableButton> AvailableButton;
    Platform::Handle<ProgressiveAdsReminderUnavailableButton> UnavailableButton;

    void Inject(Platform::DiContainer& container) override {
        Construct(container.TryResolve<IProgressiveAdsSource>());
    }
    void Construct(IProgressiveAdsSource* source) noexcept { progressiveAdsManager = source; }

    // No state: nothing; a used-up cycle: the unavailable face; otherwise the available one.
    void RefreshUI(const std::shared_ptr<ProgressiveAdsState>& state);
    // Enters the shop at the offer's page.
    void OpenShop();
    [[nodiscard]] static bool IsStateNull(const std::shared_ptr<ProgressiveAdsState>& state) noexcept {
        return state == nullptr;
    }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override { stateUpdated.Reset(); }

private:
    IProgressiveAdsSource* progressiveAdsManager = nullptr;
    std::shared_ptr<ProgressiveAdsState> currentProgressionState;
    // No whole second is written yet.
    std::int32_t lastRemainingCycleDuration = std::numeric_limits<std::int32_t>::min();
    Platform::Subscription stateUpdated;
};

}  // namespace Corvalis::Ads
