#pragma once

#include <memory>
#include <optional>
#include <typeindex>
#include <utility>

#include "monetization/ads/AdsInterfaces.h"
#include "monetization/ads/IDependencyResolver.h"

namespace Orvex::ZQAdsImplementation {

// The base of every ad manager. T is the concrete manager class; its
// `ManagerTypeName` selects the placement. Nothing works before Initialize:
// PreloadAd answers false, ShowAd and UnregisterFromAdsPreload do nothing
// (the show callback is not called). Subclasses shape the three Internal
// hooks; the base hooks forward to the provider with T. Main thread only.
//
// The provider outlives the manager (the locator owns both); the manager owns
// its listener.
template <class T>
class AdsManager : public IAdsManager {
public:
    AdsManager(::Corvalis::Install::IDependencyResolver& resolver, IAdProvider& provider,
               std::unique_ptr<IAdsListener> listener)
        : AdsCallbackHandler(static_cast<IAdsCallbackHandler*>(
              resolver.ResolveUntyped(std::type_index(typeid(IAdsCallbackHandler))))),
          adListener_(std::move(listener)),
          adProvider_(provider) {}
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    [[nodiscard]] virtual IAdsListener& AdListener() { return *adListener_; }

    // True when the placement is ready now; otherwise the callback runs once
    // it becomes ready.
    bool PreloadAd(AdReadyCallback onReady = nullptr) {
        return isInitialized_ ? InternalPreloadAd(std::move(onReady)) : false;
    }
    // The callback receives whether the wrapper accepted the show request.
    void ShowAd(std::optional<Zq::Ads::CustomParameters> parameters = std::nullopt,
                AdShowCallback onShown = nullptr) {
        if (isInitialized_) InternalShowAd(std::move(parameters), std::move(onShown));
    }
    void UnregisterFromAdsPreload(const AdReadyCallback& onReady) {
        if (isInitialized_) InternalUnregisterFromAdsPreload(onReady);
    }

    // Opens the gate; sets the provider up unless it is already, and the
    // listener once.
    void Initialize() {
        isInitialized_ = true;
        if (!adProvider_.Initialized()) adProvider_.Setup();
        if (!adListener_->Initialized()) adListener_->Setup(*this);
    }
    [[nodiscard]] bool IsInitialized() const noexcept { return isInitialized_; }

protected:
    virtual bool InternalPreloadAd(AdReadyCallback onReady) {
        return adProvider_.template PreloadAd<T>(std::move(onReady));
    }
    // Always tells the callback handler that an ad started, whatever the answer.
    virtual void InternalShowAd(std::optional<Zq::Ads::CustomParameters> parameters, AdShowCallback onShown) {
        adProvider_.template ShowAd<T>(std::move(parameters), std::move(onShown));
        if (AdsCallbackHandler != nullptr) AdsCallbackHandler->OnAdStarted();
    }
    virtual void InternalUnregisterFromAdsPreload(const AdReadyCallback& onReady) {
        adProvider_.template UnregisterFromAdsPreload<T>(onReady);
    }
    [[nodiscard]] Zq::Ads::Placement* GetPlacement() { return adProvider_.template GetPlacement<T>(); }
    [[nodiscard]] IAdProvider& AdProvider() noexcept { return adProvider_; }

    // Null when the game binds none; subclasses may replace it.
    IAdsCallbackHandler* AdsCallbackHandler;

private:
    bool isInitialized_ = false;
    std::unique_ptr<IAdsListener> adListener_;
    IAdProvider& adProvider_;
};

}  // namespace Orvex::ZQAdsImplementation
