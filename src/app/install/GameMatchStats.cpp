/*
 * Lends the engine-owned match tracker to the container as one instance under two types, its own
 * and the statistics-tracker contract, and fails the resolve when no tracker can be had.
 */
#include "app/install/GameMatchStats.h"

#include <memory>

#include "analytics/matchstats/ServerMatchAnalyticsTracker.h"
#include "platform/di/DiContainer.h"
#include "platform/util/Exceptions.h"
#include "services/game/GameServiceSeams.h"

namespace Corvalis::Install {

void BindGameMatchStats(Platform::DiContainer& container) {
    using Analytics::ServerMatchAnalyticsTracker;
    container.Bind<ServerMatchAnalyticsTracker, Services::IMatchStatisticsTracker>()
        .FromMethod([](Platform::DiContainer&) {
            ServerMatchAnalyticsTracker* tracker = ServerMatchAnalyticsTracker::Instance();
            if (tracker == nullptr) {
                throw Platform::InvalidOperationException("The application is quitting: no match tracker.");
            }
            // Sharing an empty owner gives a non-null pointer with no reference count, so dropping
            // the last copy does not delete the component.
            return std::shared_ptr<ServerMatchAnalyticsTracker>(std::shared_ptr<void>(), tracker);
        })
        .AsSingle()
        .NonLazy();
}

}  // namespace Corvalis::Install
