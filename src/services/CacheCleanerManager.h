#pragma once

#include "core/runtime/SingletonComponent.h"
#include "platform/util/EventSource.h"

namespace Corvalis::Services {

// Empties the signed-in player's cached data on every logout while enabled:
// the cached info of every registered character and equipment piece, the
// saved record's player records (nothing is saved) and the in-game
// notification badges. Main thread.
class CacheCleanerManager final : public Orvex::Core::SingletonComponent<CacheCleanerManager> {
public:
    // The logout's work, also callable on its own.
    static void ClearCachedInfo();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Subscription logout_;
};

}  // namespace Corvalis::Services
