/*
 * Maps manager types to ad placements and runs the wait for one to become ready. Preload queues a
 * callback and starts at most one poll per placement; the poll empties the queue once the
 * placement reports ready. Queue and poll handle live in the PlacementData, so manager types that
 * share one also share its waiting callers.
 */
#include "monetization/ads/AdPlacementProvider.h"

#include <algorithm>
#include <utility>

#include "monetization/ads/IronSourcePlacements.h"

namespace Orvex::ZQAdsImplementation {

using Framework::Routines::RoutineRunner;

AdPlacementProvider::AdPlacementProvider() {
    auto rewarded = std::make_shared<PlacementData>();
    rewarded->PlacementName = RewardedPlacementName;
    rewarded->Placement = Zq::Ads::RewardedVideos::CreateIronSourcePlacement(RewardedPlacementName);
    auto interstitial = std::make_shared<PlacementData>();
    interstitial->PlacementName = InterstitialPlacementName;
    interstitial->Placement = Zq::Ads::Interstitials::CreateIronSourcePlacement(InterstitialPlacementName);
    // Three keys point at the same rewarded data: a preload for the extra-card manager joins a
    // poll already started for the progressive one.
    placements_.emplace(ManagerTypes::ProgressiveAdsManager, rewarded);
    placements_.emplace(ManagerTypes::InterstitialAdsManager, interstitial);
    placements_.emplace(ManagerTypes::GachaAccelerationAdsManager, rewarded);
    placements_.emplace(ManagerTypes::ExtraCardAdsManager, rewarded);
}

AdPlacementProvider::~AdPlacementProvider() {
    for (auto& [type, data] : placements_) {
        if (data->PreloadRoutine) RoutineRunner::StopAndClear(data->PreloadRoutine);
    }
}

std::shared_ptr<PlacementData> AdPlacementProvider::Find(std::string_view managerType) const {
    auto it = placements_.find(managerType);
    return it != placements_.end() ? it->second : nullptr;
}

const PlacementData* AdPlacementProvider::Data(std::string_view managerType) const {
    // The raw pointer outlives the temporary shared_ptr because the map keeps its own reference.
    return Find(managerType).get();
}

Zq::Ads::Placement* AdPlacementProvider::GetPlacement(std::string_view managerType) {
    std::shared_ptr<PlacementData> data = Find(managerType);
    return data ? data->Placement.get() : nullptr;
}

bool AdPlacementProvider::Preload(std::string_view managerType, AdReadyCallback onReady) {
    std::shared_ptr<PlacementData> data = Find(managerType);
    if (!data) return false;
    if (data->Placement->IsReady()) return true;
    // The same callback given twice is queued twice and runs twice. Without a callback the poll
    // still starts.
    if (onReady) data->OnAdIsReadyCallback.push_back(std::move(onReady));
    if (!data->PreloadRoutine) data->PreloadRoutine = RoutineRunner::StartRoutine(PollRoutine(data));
    return false;
}

Platform::Enumerator AdPlacementProvider::PollRoutine(std::weak_ptr<PlacementData> placement) {
    while (true) {
        // The data is locked only after the wait and released before the next one, so a sleeping
        // poll does not keep the placement alive.
        co_yield Platform::WaitForSeconds{PollIntervalSeconds};
        std::shared_ptr<PlacementData> data = placement.lock();
        if (!data) co_return;
        if (!data->Placement->Preload()) continue;
        // The list and the handle are cleared before the callbacks run, so a
        // callback that preloads again is kept for a new poll.
        std::vector<AdReadyCallback> callbacks = std::exchange(data->OnAdIsReadyCallback, {});
        data->PreloadRoutine.reset();
        // The local data pointer keeps the placement alive even if a callback destroys the
        // provider. Unregistering from within a callback no longer affects this list, which has
        // left the queue.
        for (const AdReadyCallback& callback : callbacks) {
            if (callback && *callback) (*callback)();
        }
        co_return;
    }
}

void AdPlacementProvider::ShowAd(std::string_view managerType,
                                 std::optional<Zq::Ads::CustomParameters> parameters,
                                 AdShowCallback onShown) {
    std::shared_ptr<PlacementData> data = Find(managerType);
    bool accepted = false;
    if (data) {
        // Parameters are stored even when the set-up has not succeeded; Show is then not called
        // and the answer is false, as for an unknown type.
        if (parameters.has_value()) data->Placement->SetCustomParams(std::move(*parameters));
        accepted = setupIronSourceSuccess_ && data->Placement->Show();
    }
    if (onShown) onShown(accepted);
}

void AdPlacementProvider::UnregisterFromPreload(std::string_view managerType,
                                                const AdReadyCallback& onReady) {
    std::shared_ptr<PlacementData> data = Find(managerType);
    if (!data || !onReady) return;
    auto& callbacks = data->OnAdIsReadyCallback;
    // Searches from the back. With callbacks A, B, A, withdrawing A finds index 2; base() of a
    // reverse iterator points one past its element, so stepping on first gives index 2 and the
    // earlier A stays.
    auto last = std::find(callbacks.rbegin(), callbacks.rend(), onReady);
    if (last != callbacks.rend()) callbacks.erase(std::next(last).base());
}

}  // namespace Orvex::ZQAdsImplementation
