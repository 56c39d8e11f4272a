#pragma once

#include <memory>

#include "commerce/ads/IProgressiveAdsSource.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/widgets/StandardTimer.h"

namespace Corvalis::Ads {

// The countdown to the next progressive-videos cycle: shown and counting
// the cycle's remaining time once the cycle has started (its video index is
// not 0), cancelled and hidden before. Failed state updates are ignored.
// Main thread only; the source outlives the component.
class ProgressiveAdsTimer final : public Platform::Component, public Platform::IInjectable {
public:
    using ProgressiveAdsState = Orvex::ZQAdsImplementation::ProgressiveAdsState;

    // Set in the template: the countdown widget, on a node of its own.
    Platform::Handle<Orvex::UI::StandardTimer> timer;

    void Inject(Platform::DiContainer& container) override {
        Construct(container.TryResolve<IProgressiveAdsSource>());
    }
    void Construct(IProgressiveAdsSource* source) noexcept { adsStateResolver = source; }

    [[nodiscard]] const std::shared_ptr<ProgressiveAdsState>& State() const noexcept {
        return progressiveAdsState;
    }

protected:
    void Start() override;
    void OnDestroy() override { stateUpdated.Reset(); }

private:
    void OnStateUpdated(bool success, const std::shared_ptr<ProgressiveAdsState>& state);

    IProgressiveAdsSource* adsStateResolver = nullptr;
    std::shared_ptr<ProgressiveAdsState> progressiveAdsState;
    Platform::Subscription stateUpdated;
};

}  // namespace Corvalis::Ads
