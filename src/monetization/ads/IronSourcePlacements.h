#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monetization/ads/Placement.h"
#include "platform/ads/AdMediationSdk.h"
#include "platform/util/EventSource.h"

namespace Zq::Ads {

// An interstitial placement over the mediation SDK. The class keeps, shared by
// all its instances, the placement whose load is under way, the one loaded,
// the one showing, and the SDK listener registered last; the SDK's events act
// only on the placement those slots name. Construction registers the
// placement's SDK listener on the SDK installed at that time; destruction
// (Dispose) deregisters it and clears every slot naming this placement.
class IronSourceInterstitialsPlacement final : public Placement {
public:
    explicit IronSourceInterstitialsPlacement(std::string placementName);
    ~IronSourceInterstitialsPlacement() override;

    void Dispose() override;

    // The SDK's event handlers for one placement, added and removed all at once.
    class IronSourceInterstitialsListener {
    public:
        explicit IronSourceInterstitialsListener(IronSourceInterstitialsPlacement* owner) : owner_(owner) {}
        void Register();
        void Deregister();
        [[nodiscard]] bool IsRegistered() const noexcept { return !subscriptions_.empty(); }

    private:
        IronSourceInterstitialsPlacement* owner_;  // owns this listener
        std::vector<Platform::Subscription> subscriptions_;
    };

    // The class slots, for tests and diagnostics; null when empty.
    [[nodiscard]] static IronSourceInterstitialsPlacement* LoadingPlacement() noexcept;
    [[nodiscard]] static IronSourceInterstitialsPlacement* LoadedPlacement() noexcept;
    [[nodiscard]] static IronSourceInterstitialsPlacement* ShowingPlacement() noexcept;

protected:
    bool PreloadImpl() override;
    bool ShowImpl() override;

private:
    std::string placementName_;
    std::unique_ptr<IronSourceInterstitialsListener> listener_;
};

// A rewarded-video placement over the mediation SDK. Class slots: the loaded
// placement, the showing one, the last shown one (for a reward that arrives
// after the close) and the SDK listener registered last. Lifetime as above.
class IronSourceRewardedVideosPlacement final : public Placement {
public:
    explicit IronSourceRewardedVideosPlacement(std::string placementName);
    ~IronSourceRewardedVideosPlacement() override;

    void Dispose() override;

    class IronSourceRewardedVideosListener {
    public:
        explicit IronSourceRewardedVideosListener(IronSourceRewardedVideosPlacement* owner) : owner_(owner) {}
        void Register();
        void Deregister();
        [[nodiscard]] bool IsRegistered() const noexcept { return !subscriptions_.empty(); }

    private:
        IronSourceRewardedVideosPlacement* owner_;  // owns this listener
        std::vector<Platform::Subscription> subscriptions_;
    };

    [[nodiscard]] static IronSourceRewardedVideosPlacement* LoadedPlacement() noexcept;
    [[nodiscard]] static IronSourceRewardedVideosPlacement* ShowingPlacement() noexcept;
    [[nodiscard]] static IronSourceRewardedVideosPlacement* LastShownPlacement() noexcept;

protected:
    bool PreloadImpl() override;
    bool ShowImpl() override;

private:
    std::string placementName_;
    std::unique_ptr<IronSourceRewardedVideosListener> listener_;
};

// The SDK's impression as the wrapper's listeners receive it.
[[nodiscard]] ImpressionData ToImpressionData(const Platform::Ads::AdImpression& impression);

}  // namespace Zq::Ads
