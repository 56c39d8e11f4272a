/*
 * Gives the card-pack screens their own view of two ad managers owned by the ads stack. Each
 * getter asks the stack for its manager until one is found, wraps it in a seam and then returns
 * that same seam on later calls. A seam holds only a reference and forwards each call; the one
 * thing it converts is the ads library's progress state, which becomes the screens' own type.
 */
#include "app/states/startup/CardPackAdsLocator.h"

#include <utility>

#include "monetization/ads/ExtraCardAdsManager.h"
#include "monetization/ads/GachaAccelerationAdsManager.h"

namespace Corvalis::States {

namespace ads = Orvex::ZQAdsImplementation;

namespace {

// A missing state becomes an empty optional, which callers can tell apart from a state whose cycle
// is not depleted. IsCycleDepleted is asked once per conversion, so the result describes that
// moment.
std::optional<UI::ProgressiveAdsState> ToScreenState(const std::shared_ptr<ads::ProgressiveAdsState>& state) {
    if (!state) return std::nullopt;
    return UI::ProgressiveAdsState{state->IsCycleDepleted()};
}

// The calls every card-pack ad manager forwards.
template <class TManager, class TSeam>
class ManagerSeam : public TSeam {
public:
    explicit ManagerSeam(TManager& manager) : manager_(manager) {}

    [[nodiscard]] bool PreloadAd(UI::AdReadyAction onAdIsReady) override {
        return manager_.PreloadAd(std::move(onAdIsReady));
    }
    void ShowAd(UI::AdCustomParameters customParameters, std::function<void(bool shown)> onShown) override {
        manager_.ShowAd(std::move(customParameters), std::move(onShown));
    }
    void UnregisterFromAdsPreload(const UI::AdReadyAction& onAdIsReady) override {
        manager_.UnregisterFromAdsPreload(onAdIsReady);
    }
    [[nodiscard]] UI::AdCustomParameters CustomParametersWithToken() override {
        return manager_.TokenResolver().CustomParametersWithToken();
    }

protected:
    TManager& manager_;
};

}  // namespace

// The seam is its own state resolver. Private inheritance hides the resolver's calls on the seam
// itself, so they are reached through StateResolver, and the reference returned there is valid as
// long as the seam.
class CardPackAdsLocator::AccelerationSeam final
    : public ManagerSeam<ads::GachaAccelerationAdsManager, UI::IGachaAccelerationAdsManager>,
      private UI::IGachaAccelerationVideoAdsStateResolver {
public:
    using ManagerSeam::ManagerSeam;
    [[nodiscard]] UI::IGachaAccelerationVideoAdsStateResolver& StateResolver() override { return *this; }

private:
    [[nodiscard]] Platform::Subscription SubscribeAdsStateUpdated(StateUpdated callback) override {
        // The lambda owns the moved callback and captures nothing of the seam.
        return manager_.StateResolver().OnAdsStateUpdated().Subscribe(
            [callback = std::move(callback)](bool success,
                                             const std::shared_ptr<ads::ProgressiveAdsState>& state) {
                callback(success, ToScreenState(state));
            });
    }
    [[nodiscard]] std::optional<UI::ProgressiveAdsState> CurrentProgressionState() const override {
        return ToScreenState(manager_.StateResolver().CurrentProgressionState());
    }
    [[nodiscard]] std::uint32_t CurrentSlotIndex() const override {
        return manager_.StateResolver().CurrentSlotIndex();
    }
    [[nodiscard]] Platform::Task<void> SendGetCyclicVideoAdsStateRequest() override {
        return manager_.StateResolver().SendGetCyclicVideoAdsStateRequest();
    }
};

class CardPackAdsLocator::ExtraCardSeam final
    : public ManagerSeam<ads::ExtraCardAdsManager, UI::IExtraCardAdsManager> {
public:
    using ManagerSeam::ManagerSeam;
};

CardPackAdsLocator::CardPackAdsLocator(ads::AdsServiceLocator& stack) : stack_(stack) {}

// Defined here because destroying the unique_ptr members needs the complete seam classes, which
// the header only declares.
CardPackAdsLocator::~CardPackAdsLocator() = default;

UI::IGachaAccelerationAdsManager* CardPackAdsLocator::GetGachaAccelerationAdsManagerOrNull() {
    // Only a found manager is kept. If the first call finds none it returns null, a second call
    // asks the stack again, and once a seam exists the stack is not asked any more.
    if (!acceleration_) {
        if (auto* manager = stack_.GetAdManagerOrNull<ads::GachaAccelerationAdsManager>())
            acceleration_ = std::make_unique<AccelerationSeam>(*manager);
    }
    return acceleration_.get();
}

UI::IExtraCardAdsManager* CardPackAdsLocator::GetExtraCardAdsManagerOrNull() {
    if (!extraCard_) {
        if (auto* manager = stack_.GetAdManagerOrNull<ads::ExtraCardAdsManager>())
            extraCard_ = std::make_unique<ExtraCardSeam>(*manager);
    }
    return extraCard_.get();
}

}  // namespace Corvalis::States
