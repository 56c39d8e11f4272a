#pragma once

#include <cstdint>
#include <string>

#include "monetization/ads/AdTypes.h"

namespace Zq::Ads {

// One ad placement of one format, with the state machine every format shares:
//   None -> Loading (Preload) -> Ready (loaded) | None (load failed)
//   Ready -> RequestingShow (Show) -> Showing (shown) | None (show failed)
//   Showing -> None (dismissed)
// A failed PreloadImpl or ShowImpl puts back the state held before the call.
// Every callback fans out through PlacementListenerAux to the funnel events
// and to the format's global listener. Main thread only; the owner keeps a
// placement alive while the SDK may still call it back (destroying it detaches
// it from the SDK).
class Placement {
public:
    static constexpr const char* DismissWhileRequestingShowMessage =
        "Received Dismiss event while placement is Requesting Show";

    Placement(AdFormat format, std::string mediatorName, std::string mediatorKey);
    virtual ~Placement();
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;

    // Detaches the placement from the SDK; the base does nothing.
    virtual void Dispose() {}

    [[nodiscard]] virtual const CustomParameters& GetCustomParams() const { return CustomParams; }
    virtual void SetCustomParams(CustomParameters parameters) { CustomParams = std::move(parameters); }

    [[nodiscard]] virtual bool IsLoading() const { return State == PlacementState::Loading; }
    [[nodiscard]] virtual bool IsReady() const { return State == PlacementState::Ready; }
    [[nodiscard]] virtual bool IsRequestingShow() const { return State == PlacementState::RequestingShow; }
    [[nodiscard]] virtual bool IsShowing() const { return State == PlacementState::Showing; }

    // Whether the placement is, or became, loading or ready. A rewarded
    // placement answers its load at once (the SDK loads rewarded videos by
    // itself); an interstitial's load result arrives later by event.
    virtual bool Preload();
    // Whether the show request was accepted (also when one is under way).
    virtual bool Show();

    // The SDK glue's callbacks; see the state rules above.
    virtual void OnPlacementLoaded(const std::string& providerName, bool success, const std::string& message);
    virtual void OnPlacementShown(const std::string& providerName, bool success, const std::string& message);
    virtual void OnPlacementDismissed(const std::string& providerName);
    virtual void OnPlacementClicked(const std::string& providerName);
    virtual void OnPlacementRewarded(const std::string& providerName, const std::string& currency,
                                     std::int32_t amount);
    virtual void OnPlacementImpressionRegistered(const std::string& providerName,
                                                 const ImpressionData& impressionData);

    [[nodiscard]] AdFormat GetAdFormat() const noexcept { return AdFormat_; }
    [[nodiscard]] PlacementState GetState() const noexcept { return State; }
    [[nodiscard]] const std::string& GetMediatorKey() const noexcept { return MediatorKey; }
    [[nodiscard]] const std::string& GetMediatorName() const noexcept { return MediatorName; }
    [[nodiscard]] const std::string& GetEventReportingName() const noexcept { return EventReportingName; }
    void SetEventReportingName(std::string name) { EventReportingName = std::move(name); }

protected:
    // Starts the format's load; false when it cannot start.
    virtual bool PreloadImpl() = 0;
    // Asks the SDK to show; false when it refuses.
    virtual bool ShowImpl() = 0;

    CustomParameters CustomParams;
    std::string EventReportingName;  // the funnel's "placement_name"; may be empty
    PlacementState State = PlacementState::None;
    std::string MediatorKey;   // the SDK's placement name ("ad_unit_id")
    std::string MediatorName;  // "mediator"
    AdFormat AdFormat_;
};

}  // namespace Zq::Ads
