/*
 * Runs one static clearing pass for each logout event that arrives between enable and disable. The
 * subscription in logout_ ties the two together: enabling creates it and disabling ends it. The
 * pass uses no instance state.
 */
#include "services/CacheCleanerManager.h"

#include "characters/CharacterData.h"
#include "characters/Equipment.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/SingletonEngineObjectHelper.h"
#include "services/SaveData.h"
#include "ui/widgets/InGameNotificationManager.h"

namespace Corvalis::Services {

void CacheCleanerManager::OnEnable() {
    using Orvex::Corvalis::Events::Network::OnLogout;
    // The handler captures nothing, so it holds no pointer to this component. Without the stored
    // subscription, OnDisable would have nothing to end.
    logout_ =
        Orvex::Core::GlobalEventDispatcher::Subscribe<OnLogout>([](const OnLogout&) { ClearCachedInfo(); });
}

void CacheCleanerManager::OnDisable() { logout_.Reset(); }

void CacheCleanerManager::ClearCachedInfo() {
    for (::CharacterData* character : Characters::Characters::Values()) character->ClearCachedInfo();
    for (Characters::Equipment* equipment : Characters::Equipments::Values()) equipment->ClearCachedInfo();
    SaveData::Instance().ClearCachedInfo();
    // The badge manager lives in the game's scene: none registered, nothing to clear.
    using Badges = Orvex::Core::SingletonEngineObjectHelper<Orvex::UI::InGameNotificationManager>;
    if (Orvex::UI::InGameNotificationManager* badges = Badges::Current()) badges->ClearCachedInfo();
}

}  // namespace Corvalis::Services
