#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <utility>

#include "monetization/ads/AdsInterfaces.h"
#include "monetization/ads/AdsProvider.h"

namespace Corvalis::Install {
class IDependencyResolver;
}

namespace Orvex::ZQAdsImplementation {

// The single owner of the ad stack: one provider and the managers, each under
// its own class. Built once by the game's installer after all bindings; the
// stack lives as long as the locator. Main thread only.
class AdsServiceLocator {
public:
    static constexpr const char* SecondInitializeWarning =
        "[Ads] AdsServiceLocator.Initialize called again; the ad stack is already built.";

    AdsServiceLocator() = default;
    virtual ~AdsServiceLocator();
    AdsServiceLocator(const AdsServiceLocator&) = delete;
    AdsServiceLocator& operator=(const AdsServiceLocator&) = delete;

    // Resolves the game's IVideoAdsErrorResolver, builds the provider
    // (resolving what it needs) and registers the managers. A second call
    // logs SecondInitializeWarning and builds nothing.
    void Initialize(::Corvalis::Install::IDependencyResolver& resolver);
    [[nodiscard]] bool IsInitialized() const noexcept { return adProvider_ != nullptr; }

    // The manager registered under T, or null.
    template <class T>
    [[nodiscard]] T* GetAdManagerOrNull() const {
        auto it = adsManagers_.find(std::type_index(typeid(T)));
        return it != adsManagers_.end() ? dynamic_cast<T*>(it->second.get()) : nullptr;
    }

    // Null before Initialize.
    [[nodiscard]] AdsProvider* adProvider() const noexcept { return adProvider_.get(); }

protected:
    // Registers the managers, one Register line each, in the order the
    // rewarded-video listeners are to be made (the last one made is the
    // wrapper's global listener until a manager switches it): progressive,
    // card-pack acceleration, interstitial, extra card. They resolve
    // VideoAdsNetworkManager, Corvalis::Services::ServerTimestampConverter,
    // IVideoAdsRewardResolver, GachaAccelerationRewardResolver,
    // IAdConditionValidator and IExtraCardRewardResolver (Platform::DiException
    // when one is not bound).
    virtual void RegisterManagers(::Corvalis::Install::IDependencyResolver& resolver,
                                  IVideoAdsErrorResolver& videoAdsErrorResolver, AdsProvider& provider);

    template <class T>
    T& Register(std::unique_ptr<T> manager) {
        T& registered = *manager;
        adsManagers_[std::type_index(typeid(T))] = std::move(manager);
        return registered;
    }

private:
    std::map<std::type_index, std::unique_ptr<IAdsManager>> adsManagers_;
    std::unique_ptr<AdsProvider> adProvider_;
};

}  // namespace Orvex::ZQAdsImplementation
