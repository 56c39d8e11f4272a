#pragma once

#include <optional>

#include "core/states/ZQStatesManagerSetup.h"

namespace Corvalis::Services {
class ProfileData;
}
namespace Corvalis::Match {
struct MatchInfo;
}

namespace Corvalis::UI {

// What the matchmaking window reads and drives of the match being prepared:
// whether the match driver exists (the match scene has been loaded), the
// requested match, the opponent's profile, whether the match scene is still
// loaded, the driver's end of the match and the match camera. The default
// (DriverMatchMakingMatch) is the match flow's GameManager and MatchManager
// and the scene's CameraManager; tests bind a scripted one. Main thread.
class IMatchMakingMatch {
public:
    virtual ~IMatchMakingMatch() = default;
    [[nodiscard]] virtual bool HasMatchDriver() const = 0;
    // The match that the match flow holds; null without one.
    [[nodiscard]] virtual const Match::MatchInfo* CurrentMatch() const = 0;
    // The profile of the match driver's bot; null without a driver or bot.
    [[nodiscard]] virtual const Services::ProfileData* OpponentProfile() const = 0;
    [[nodiscard]] virtual bool IsMatchSceneLoaded() const = 0;
    // Nothing without a driver.
    virtual void EndMatch(bool forceInstantExit, bool hasUpdateStreak) = 0;
    // The match camera zoomed in at once, without a callback; nothing without one.
    virtual void ZoomCameraIn() = 0;
};

class DriverMatchMakingMatch final : public IMatchMakingMatch {
public:
    [[nodiscard]] bool HasMatchDriver() const override;
    [[nodiscard]] const Match::MatchInfo* CurrentMatch() const override;
    [[nodiscard]] const Services::ProfileData* OpponentProfile() const override;
    [[nodiscard]] bool IsMatchSceneLoaded() const override;
    void EndMatch(bool forceInstantExit, bool hasUpdateStreak) override;
    void ZoomCameraIn() override;
};

// The application state that the matchmaking window hands over to when its
// countdown and outro are done (the game's match state). The application
// binds it in the container the window is made through; without it the
// window queues no transition.
struct MatchMakingNextState {
    Orvex::StatesManager::StateType Type;
};

}  // namespace Corvalis::UI
