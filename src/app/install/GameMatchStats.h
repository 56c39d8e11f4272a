#pragma once

namespace Platform {
class DiContainer;
}

namespace Corvalis::Install {

// Binds the match analytics tracker as the reward claim's statistics tracker
// (Services::IMatchStatisticsTracker, and the tracker's own type): the one
// persistent tracker component, found or made when the container finishes
// building, so that it hears the first match's ratings. The engine owns the
// component; the container only lends it. Main thread.
void BindGameMatchStats(Platform::DiContainer& container);

}  // namespace Corvalis::Install
