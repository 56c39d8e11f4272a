#pragma once

#include "app/install/GameWindows.h"
#include "platform/tasks/Task.h"

// The game's windows as the states drive them, over the game's window
// registry with the headless stand-ins (InstallStandInWindows), on the
// game's window manager (which must exist while they are used). Main thread.
namespace Corvalis::Headless {

// Install::GameWindows with the match result window of the stand-in class
// (MatchResultWindow), set up with the collected reward before it enters.
class HeadlessGameWindows final : public Install::GameWindows {
public:
    [[nodiscard]] Platform::Task<void> ReplaceTopWithMatchResultAsync(
        const Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent& reward) override;
};

}  // namespace Corvalis::Headless
