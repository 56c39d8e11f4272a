#pragma once

#include <cstdint>
#include <string>

#include "monetization/ads/AdTypes.h"

namespace Zq::Ads {

class Placement;

// The fan-out of every placement callback: first the funnel step, then the
// global listener of the placement's format. A placement of another format
// reaches no listener. Main thread only.
class PlacementListenerAux {
public:
    PlacementListenerAux() = delete;
    static void OnPlacementLoaded(Placement* placement, const std::string& networkName, bool success,
                                  const std::string& message);
    static void OnPlacementShown(Placement* placement, const std::string& networkName, bool success,
                                 const std::string& message);
    static void OnPlacementDismissed(Placement* placement, const std::string& networkName);
    static void OnPlacementClicked(Placement* placement, const std::string& networkName);
    static void OnPlacementRewarded(Placement* placement, const std::string& networkName,
                                    const std::string& currency, std::int32_t amount);
    static void OnPlacementImpressionRegistered(Placement* placement, const std::string& networkName,
                                                const ImpressionData& impressionData);
};

}  // namespace Zq::Ads
