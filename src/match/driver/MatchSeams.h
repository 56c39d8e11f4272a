#pragma once

#include <memory>
#include <string>

#include "platform/routines/Enumerator.h"
#include "simulation/math/FixedVector2.h"

class InputKey;

namespace Corvalis::Configuration {
class TierInfoEntity;
}
namespace Corvalis::Services {
class LocalPlayerProfileData;
}
namespace Corvalis::Simulation {
class IBallView;
}
namespace Orvex::Corvalis::CorvaStats {
class ICorvaAvatar;
}

// The match driver's seams towards the subsystems above it. Each is a narrow
// interface that its own subsystem implements; tests and headless programs
// install small fakes. Every call comes from the main thread, inside a frame.
namespace Corvalis::Match {

// The scene's game view: the players, shuttle and court shown from the newest
// state. Borrowed by the driver for the life of the match scene.
class IGameView {
public:
    virtual ~IGameView() = default;
    // Turns the gameplay camera on, puts the player views at their start
    // positions and sets the court up for the tier; the driver runs it to its
    // end before the match window is awaited.
    [[nodiscard]] virtual Platform::Enumerator MatchStartRoutine(std::string tierId) = 0;
    // After each fixed step: the views take the newest state.
    virtual void OnUpdate() = 0;
    // The shuttle's view; null when there is none.
    [[nodiscard]] virtual Simulation::IBallView* BallView() = 0;
};

// The match camera's zoom at the end of a match.
class ICameraZoom {
public:
    virtual ~ICameraZoom() = default;
    // A tweened zoom in on a court point.
    virtual void ZoomIn(const Orvex::Tornel::Physics::FixedVector2& target) = 0;
};

// The two exits of the match flow around a match (GameManager).
class IMatchFlow {
public:
    virtual ~IMatchFlow() = default;
    virtual void TransitionToMatchResults() = 0;
    virtual void TransitionMatchToMainMenu() = 0;
};

// What the driver asks of the window registry.
class IMatchWindows {
public:
    virtual ~IMatchWindows() = default;
    // The window "Match" or the window "TutorialMatch" is open.
    [[nodiscard]] virtual bool IsMatchWindowOpen() const = 0;
};

// The tier cards the player has unlocked.
class ITierCardLoader {
public:
    virtual ~ITierCardLoader() = default;
    // The highest unlocked tier's row; null when no tier is unlocked.
    [[nodiscard]] virtual std::shared_ptr<const Configuration::TierInfoEntity> GetHighestUnlockedTier()
        const = 0;
    [[nodiscard]] virtual bool OnlyHasTier1Unlocked() const = 0;
};

// The local player's profile manager; the profile outlives every match.
class IPlayerProfileManager {
public:
    virtual ~IPlayerProfileManager() = default;
    [[nodiscard]] virtual Services::LocalPlayerProfileData& PlayerProfile() = 0;
    // Creates the local player's profile and subscribes the manager to its
    // backend and social events; called once by the start-up, before the
    // connection. The default keeps the profile it already holds.
    virtual void Initialize() {}
    // When the player is logged in with the social network, requests the
    // profile picture. The default fetches nothing.
    virtual void TryFetchFacebookProfile() {}
};

// The pending-purchase handler's skip list of the default success handling.
class IPendingPurchaseSkipList {
public:
    virtual ~IPendingPurchaseSkipList() = default;
    // Adds the id (when not empty); one-shot.
    virtual void SkipDefaultSuccessBehaviourForTransaction(const std::string& transactionId) = 0;
};

// The peer relay as the game modes use it.
class IPeerRelay {
public:
    virtual ~IPeerRelay() = default;
    virtual void ConnectMultiplayer() = 0;
    virtual void ConnectSingleDevice() = 0;
    virtual void SendInputKey(const InputKey& key) = 0;
    virtual void SendStartSchedule() = 0;
    virtual void SendEndOfMatch() = 0;
    virtual void Disconnect() = 0;
};

// The players' avatars of a new match's initial state: the local player's
// selected character with its equipment, and the bot the generator built.
class IMatchAvatars {
public:
    virtual ~IMatchAvatars() = default;
    [[nodiscard]] virtual std::shared_ptr<const Orvex::Corvalis::CorvaStats::ICorvaAvatar>
    LocalPlayerAvatar() = 0;
    [[nodiscard]] virtual std::shared_ptr<const Orvex::Corvalis::CorvaStats::ICorvaAvatar> BotAvatar() = 0;
};

// The seams in use. Borrowed: whoever installs them keeps them alive until
// they are removed, replaced or Reset. A missing seam means the match has no
// such part: no view, no camera, no flow exits, the match window taken as
// open, no unlocked tier, no relay; missing avatars fall back to the
// character manager's selection and the bot generator's avatar.
//
// Each owner installs and removes only its own seams (the match scene its view
// and camera, the flow its exits, the process its windows and profiles), in
// any order: Install takes the seams a record sets and leaves every other
// seam as it is; Remove takes out those of a record's seams that are still
// the ones installed, so a newer owner's seam stays.
struct MatchServices {
    IGameView* GameView = nullptr;
    ICameraZoom* CameraZoom = nullptr;
    IMatchFlow* Flow = nullptr;
    IMatchWindows* Windows = nullptr;
    ITierCardLoader* TierCards = nullptr;
    IPlayerProfileManager* ProfileManager = nullptr;
    IPendingPurchaseSkipList* PendingPurchases = nullptr;
    IPeerRelay* Relay = nullptr;
    IMatchAvatars* Avatars = nullptr;

    // Installs each seam `services` sets (not null), replacing that seam only.
    static void Install(const MatchServices& services) noexcept;
    // Removes each seam `services` sets that is the one installed.
    static void Remove(const MatchServices& services) noexcept;
    // Removes every seam.
    static void Reset() noexcept;
    [[nodiscard]] static const MatchServices& Current() noexcept;
};

}  // namespace Corvalis::Match
