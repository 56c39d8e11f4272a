#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "monetization/ads/AdTypes.h"

namespace Orvex::ZQAdsImplementation {

// Keeps the server token of a manager's next rewarded video. Subclasses send
// the token request of their kind (through the network manager) and hand a
// successful answer's token to HandleSuccess; a failed or missing answer
// leaves the last token in place. The token's bytes are kept and passed on
// unchanged. Main thread only; the network manager outlives the resolver.
template <class TNetworkManager>
class BaseAdsTokenResolver {
public:
    // The custom parameter that carries the token to the SDK as the video's
    // server parameters.
    static constexpr const char* TokenDataParameterName = "token_data";

    explicit BaseAdsTokenResolver(TNetworkManager& networkManager) : networkManager_(networkManager) {}
    virtual ~BaseAdsTokenResolver() = default;
    BaseAdsTokenResolver(const BaseAdsTokenResolver&) = delete;
    BaseAdsTokenResolver& operator=(const BaseAdsTokenResolver&) = delete;

    // The last token received; none before the first.
    [[nodiscard]] const std::optional<std::string>& AdsToken() const noexcept { return adsToken_; }
    // A new map with the single entry "token_data" → the token's bytes (empty
    // before the first token), for ShowAd.
    [[nodiscard]] Zq::Ads::CustomParameters CustomParametersWithToken() const {
        return Zq::Ads::CustomParameters{{TokenDataParameterName, adsToken_.value_or(std::string())}};
    }

    // Run after each new token (may be empty).
    std::function<void()> OnTokenUpdate;

protected:
    void HandleSuccess(std::string token) {
        adsToken_ = std::move(token);
        if (OnTokenUpdate) OnTokenUpdate();
    }

    [[nodiscard]] TNetworkManager& NetworkManager() const noexcept { return networkManager_; }
    // Held weakly by subclasses' request coroutines across their awaits.
    [[nodiscard]] std::weak_ptr<int> AliveToken() const noexcept { return alive_; }

private:
    TNetworkManager& networkManager_;
    std::optional<std::string> adsToken_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Orvex::ZQAdsImplementation
