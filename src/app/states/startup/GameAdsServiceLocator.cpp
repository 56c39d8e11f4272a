/*
 * Fits the ads library's managers to the interfaces used by the start-up states and the match
 * flow. Initialize builds the stack, then wraps each manager found there and files it in an array
 * slot chosen by its type, where GetAdManagerOrNull looks it up. Preloads and provider queries
 * bypass those wrappers and ask the stack on each call. The wrappers only borrow, so the stack
 * must outlive them.
 */
#include "app/states/startup/GameAdsServiceLocator.h"

#include <functional>
#include <utility>

#include "monetization/ads/CustomAdsStateResolver.h"
#include "monetization/ads/ExtraCardAdsManager.h"
#include "monetization/ads/GachaAccelerationAdsManager.h"
#include "monetization/ads/InterstitialAdsManager.h"
#include "monetization/ads/ProgressiveAdsManager.h"
#include "platform/util/Exceptions.h"

namespace Corvalis::States {

namespace ZA = Orvex::ZQAdsImplementation;

// One registered manager: its gate and, for a manager with cycles, its
// state request.
class GameAdsServiceLocator::ManagerSeam final : public IAdsManager, private ICustomAdsStateResolver {
public:
    ManagerSeam(std::function<void()> initialize, ZA::CustomAdsStateResolver* stateResolver)
        : initialize_(std::move(initialize)), stateResolver_(stateResolver) {}

    void Initialize() override { initialize_(); }
    [[nodiscard]] ICustomAdsStateResolver* StateResolver() override {
        // The resolver interface is a private base, so this conversion is possible only inside the
        // class. Null tells the caller that the manager has no cycle state to request.
        return stateResolver_ != nullptr ? this : nullptr;
    }

private:
    [[nodiscard]] Platform::Task<void> SendGetCyclicVideoAdsStateRequest() override {
        // No null test is needed: the interface is handed out only by StateResolver, and only when
        // the pointer is set.
        return stateResolver_->SendGetCyclicVideoAdsStateRequest();
    }

    std::function<void()> initialize_;
    ZA::CustomAdsStateResolver* stateResolver_;  // owned by its manager
};

// The interstitial manager as the match flow shows it: its validator when it
// is one of the match flow's, and a show without custom parameters.
class GameAdsServiceLocator::InterstitialSeam final : public Match::IInterstitialAdsManager {
public:
    explicit InterstitialSeam(ZA::InterstitialAdsManager& manager) : manager_(manager) {}

    [[nodiscard]] Match::IInterstitialConditionValidator* ConditionValidator() override {
        // A dynamic_cast on a pointer gives null when the library's validator does not also
        // implement the match flow's interface, so callers must expect null.
        return dynamic_cast<Match::IInterstitialConditionValidator*>(&manager_.ConditionValidator());
    }
    void ShowAd(std::function<void(bool success)> onCompleted) override {
        manager_.ShowAd(std::nullopt, std::move(onCompleted));
    }

private:
    ZA::InterstitialAdsManager& manager_;
};

GameAdsServiceLocator::GameAdsServiceLocator()
    : GameAdsServiceLocator(std::make_unique<ZA::AdsServiceLocator>()) {}

// The null test sits in the initialiser because provider_ binds to *stack_ right after it. This
// relies on stack_ being declared before provider_.
GameAdsServiceLocator::GameAdsServiceLocator(std::unique_ptr<ZA::AdsServiceLocator> stack)
    : stack_(stack ? std::move(stack) : throw Platform::ArgumentNullException("stack")), provider_(*stack_) {}

// Defined here, where ManagerSeam and InterstitialSeam are complete; the header only declares
// them, and unique_ptr needs the full type to delete.
GameAdsServiceLocator::~GameAdsServiceLocator() = default;

namespace {

template <class T>
std::function<void()> InitializeOf(T& manager) {
    // Captures the manager by reference, so the function may be called only while the stack still
    // holds that manager.
    return [&manager] { manager.Initialize(); };
}

constexpr std::size_t IndexOf(AdManagerType type) noexcept { return static_cast<std::size_t>(type); }

}  // namespace

void GameAdsServiceLocator::Initialize(Platform::DiContainer& resolver) {
    // Only the first container is wrapped; a later call with another one keeps using the first.
    if (!resolver_) resolver_ = std::make_unique<Install::ContainerDependencyResolver>(resolver);
    stack_->Initialize(*resolver_);
    // If the stack did not come up, seamsMade_ stays false and a later call can still make the
    // wrappers. Once they exist, returning here keeps pointers already handed out valid.
    if (seamsMade_ || !stack_->IsInitialized()) return;
    seamsMade_ = true;
    // A manager the stack does not hold leaves its slot null, which is what the lookup then
    // returns. These writes have no bounds test, so the types used here must have values from 0 to
    // 3.
    if (auto* m = stack_->GetAdManagerOrNull<ZA::ProgressiveAdsManager>())
        managers_[IndexOf(AdManagerType::ProgressiveAds)] =
            std::make_unique<ManagerSeam>(InitializeOf(*m), &m->StateResolver());
    if (auto* m = stack_->GetAdManagerOrNull<ZA::GachaAccelerationAdsManager>())
        managers_[IndexOf(AdManagerType::GachaAcceleration)] =
            std::make_unique<ManagerSeam>(InitializeOf(*m), nullptr);
    // The interstitial manager gets two wrappers over the same object: one for its gate, one for
    // showing ads in the match flow.
    if (auto* m = stack_->GetAdManagerOrNull<ZA::InterstitialAdsManager>()) {
        managers_[IndexOf(AdManagerType::Interstitial)] =
            std::make_unique<ManagerSeam>(InitializeOf(*m), nullptr);
        interstitial_ = std::make_unique<InterstitialSeam>(*m);
    }
    if (auto* m = stack_->GetAdManagerOrNull<ZA::ExtraCardAdsManager>())
        managers_[IndexOf(AdManagerType::ExtraCard)] =
            std::make_unique<ManagerSeam>(InitializeOf(*m), &m->StateResolver());
}

// Each preload does nothing while its manager's gate is closed.
void GameAdsServiceLocator::PreloadInterstitial() {
    if (auto* manager = stack_->GetAdManagerOrNull<ZA::InterstitialAdsManager>()) manager->PreloadAd();
}

void GameAdsServiceLocator::PreloadProgressiveRewardedVideo() {
    if (auto* manager = stack_->GetAdManagerOrNull<ZA::ProgressiveAdsManager>()) manager->PreloadAd();
}

IAdsManager* GameAdsServiceLocator::GetAdManagerOrNull(AdManagerType type) {
    const std::size_t index = IndexOf(type);
    // With four slots, a type of value 4 fails the test and gives null. A negative value would
    // turn into a huge unsigned index and fail as well.
    return index < std::size(managers_) ? managers_[index].get() : nullptr;
}

Match::IInterstitialAdsManager* GameAdsServiceLocator::GetInterstitialAdsManagerOrNull() {
    return interstitial_.get();
}

void GameAdsServiceLocator::ProviderSeam::Setup() {
    // The provider is looked up on each call, not stored, because this object is built in the
    // constructor, before Initialize has run on the stack.
    if (ZA::AdsProvider* provider = stack_.adProvider()) provider->Setup();
}

bool GameAdsServiceLocator::ProviderSeam::IsInitialized() const {
    ZA::AdsProvider* provider = stack_.adProvider();
    return provider != nullptr && provider->AdsConfiguratorListener().IronSourceInitialised();
}

}  // namespace Corvalis::States
