#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/util/EventSource.h"
#include "windows/profile/LevelUpNetworkManager.h"
#include "windows/states/AppStateSeams.h"

namespace Orvex::Corvalis::Events::Network {
struct OnUserProfileUpdateEvent;
}

namespace Corvalis::UI {

// The level-up service: turns profile updates into XP and level events and
// the saved pending flag (SaveData.LevelUpData, saved with the whole record
// on every change), and shows the level-up window when a caller triggers
// it while the flag is set. Its network half keeps the level rewards that
// the window's collect hands to the wallet.
//
// The window is the registry's LevelUp entry (LevelUpWindow), opened by
// replacing the top of its layer. The close-callback watch runs on the
// shared routine runner; it holds nothing of the manager. Main thread.
class LevelUpManager final : public States::ILevelUpManager {
public:
    // The connection and protocol manager of the game's network services;
    // see LevelUpNetworkManager for their lifetimes.
    LevelUpManager(std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm,
                   Services::VorlinkProtocolManager* vorlinkProtocolManager);
    LevelUpManager(const LevelUpManager&) = delete;
    LevelUpManager& operator=(const LevelUpManager&) = delete;

    // Subscribes to Network.OnUserProfileUpdateEvent (once; a second call
    // changes nothing).
    void Initialize() override;
    [[nodiscard]] bool HasPendingLevelUpAnimation() const;
    // Flag not set: `onLevelUpClose` at once. Otherwise the flag is cleared
    // (saved) before anything is shown, the window opens for `playerLevel`
    // and `onLevelUpClose` runs once the LevelUp entry has been open and is
    // no longer (or once the open request ended without the window open).
    void TriggerAnimationIfAvailable(std::uint32_t playerLevel,
                                     std::function<void()> onLevelUpClose) override;
    // Opens the window for `finalLevel` with that level's reward cards (the
    // last row's beyond the table; none for a level without a row). The
    // request is not awaited; it is given back for the close watch.
    Platform::Task<void> StartLevelUp(std::uint32_t finalLevel);

    [[nodiscard]] UI::LevelUpNetworkManager& LevelUpNetworkManager() noexcept {
        return levelUpNetworkManager;
    }

    // XP gained when the delta's xp is not 0; with a level delta, the flag
    // set and the level reached (the update's "progression" level; none
    // without that namespace).
    void OnUserProfileUpdate(const Orvex::Corvalis::Events::Network::OnUserProfileUpdateEvent& event);

private:
    UI::LevelUpNetworkManager levelUpNetworkManager;
    Platform::Subscription profileUpdates;
    bool initialized = false;
};

}  // namespace Corvalis::UI
