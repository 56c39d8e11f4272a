/*
 * Installs the characters screen's notification seam, then returns the loaded badge manager or
 * builds one with the game's badge tree.
 */
#include "app/install/GameBadges.h"

#include "accounts/badges/GameNotificationManager.h"
#include "characters/view/CharacterNotifications.h"
#include "core/runtime/SingletonEngineObjectHelper.h"
#include "platform/engine/GameObject.h"

namespace Corvalis::Install {

Orvex::UI::InGameNotificationManager& InstallGameBadges() {
    namespace B = Orvex::InGameNotifications;
    // Static because its address stays installed after this function returns.
    static B::CharacterScreenNotifications screen;
    Characters::IGameNotificationManager::Install(&screen);
    using Badges = Orvex::Core::SingletonEngineObjectHelper<Orvex::UI::InGameNotificationManager>;
    // A manager already loaded keeps its own badges: the game's tree is applied only to one made
    // here.
    if (Orvex::UI::InGameNotificationManager* loaded = Badges::Current()) return *loaded;
    auto* manager =
        Platform::GameObject::Create("InGameNotificationManager")->AddComponent<B::GameNotificationManager>();
    B::ApplyGameBadgeTree(*manager);
    return *manager;
}

}  // namespace Corvalis::Install
