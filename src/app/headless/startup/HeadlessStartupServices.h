#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/states/startup/StartupSeams.h"
#include "match/driver/MatchSeams.h"
#include "services/UserProfileData.h"
#include "services/game/GameServiceSeams.h"
#include "windows/profile/CharacterProfileButton.h"
#include "windows/states/ConnectSeams.h"

namespace Orvex::Gacha {
class GachaNetworkManager;
}

// Stand-ins of the start-up's later subsystems for headless programs: each
// does the least its callers rely on. Main thread.
namespace Corvalis::Headless {

// The local player's profile, made by Initialize (level 1 before any backend
// profile arrives) and kept for the run; the profile buttons forget it when
// it goes.
class HeadlessPlayerProfileManager final : public Match::IPlayerProfileManager {
public:
    HeadlessPlayerProfileManager() = default;
    HeadlessPlayerProfileManager(const HeadlessPlayerProfileManager&) = delete;
    HeadlessPlayerProfileManager& operator=(const HeadlessPlayerProfileManager&) = delete;
    ~HeadlessPlayerProfileManager() override { UI::CharacterProfileButton::ForgetManager(this); }

    [[nodiscard]] Services::LocalPlayerProfileData& PlayerProfile() override { return profile_; }
    void Initialize() override { initialized_ = true; }
    [[nodiscard]] bool IsInitialized() const noexcept { return initialized_; }

private:
    Services::LocalPlayerProfileData profile_;
    bool initialized_ = false;
};

// The slot request sent through the card-pack service's network manager
// (borrowed; it outlives this object); the reply is dropped, as nothing
// headless keeps the slot table.
class HeadlessCardPackSlotRequests final : public States::ICardPackSlotRequests {
public:
    explicit HeadlessCardPackSlotRequests(Orvex::Gacha::GachaNetworkManager& network) : network_(network) {}
    [[nodiscard]] Platform::Task<void> SendGetSlotsRequest() override;
    [[nodiscard]] int Requests() const noexcept { return requests_; }

private:
    Orvex::Gacha::GachaNetworkManager& network_;
    int requests_ = 0;
};

}  // namespace Corvalis::Headless
