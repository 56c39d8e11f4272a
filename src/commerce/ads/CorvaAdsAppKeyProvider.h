#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "monetization/ads/AdsInterfaces.h"

namespace Corvalis::Ads {

// The mediation app key of the running platform in the selected build
// environment's settings (CorvaEnvironmentSettings): empty on a platform
// other than Android and iPhone, without settings of the game's kind, or
// when the settings carry none. Keys are never built into the code.
class CorvaIronSourceAppKey final : public Orvex::ZQAdsImplementation::IAppKey {
public:
    [[nodiscard]] std::string GetKey() const override;
};

// The mobile-ads application id of the running platform, read the same way.
// Nothing in the game asks for it.
class CorvaAdMobAppKey final : public Orvex::ZQAdsImplementation::IAppKey {
public:
    [[nodiscard]] std::string GetKey() const override;
};

// The app keys by mediation: IronSource and AdMob.
class CorvaAdsAppKeyProvider final : public Orvex::ZQAdsImplementation::IAdsAppKeyProvider {
public:
    CorvaAdsAppKeyProvider();

    [[nodiscard]] const std::vector<const Orvex::ZQAdsImplementation::IAppKey*>& AppKeys() const override {
        return appKeyList_;
    }
    // The key of that mediation; empty for a mediation without one.
    [[nodiscard]] std::string GetKey(Orvex::ZQAdsImplementation::AdMediation mediation) const override;

private:
    std::map<Orvex::ZQAdsImplementation::AdMediation, std::unique_ptr<Orvex::ZQAdsImplementation::IAppKey>>
        appKeys_;
    std::vector<const Orvex::ZQAdsImplementation::IAppKey*> appKeyList_;
};

}  // namespace Corvalis::Ads
