/*
 * Answers the matchmaking window's questions about the match being prepared by looking up the live
 * managers on every call. Nothing is cached, so the answers follow the managers as they come and
 * go, and a missing manager gives false, null or no action.
 */
#include "windows/match/MatchMakingSeams.h"

#include "core/runtime/SingletonEngineObjectHelper.h"
#include "core/util/SceneReference.h"
#include "match/bots/BotMatcher.h"
#include "match/driver/MatchInfo.h"
#include "match/driver/MatchManager.h"
#include "match/flow/GameManager.h"
#include "match/view/CameraManager.h"
#include "match/view/CameraZoom.h"
#include "services/UserProfileData.h"
#include "simulation/bots/BotState.h"

namespace Corvalis::UI {

bool DriverMatchMakingMatch::HasMatchDriver() const { return Match::MatchManager::Instance() != nullptr; }

const Match::MatchInfo* DriverMatchMakingMatch::CurrentMatch() const {
    const Match::GameManager* flow = Match::GameManager::Instance();
    return flow != nullptr ? &flow->CurrentMatchInfo() : nullptr;
}

// The driver, its bot and the bot's profile can each be missing, and each gap ends in null. The
// caller gets a bare pointer without ownership, so it should be used at once and not stored.
const Services::ProfileData* DriverMatchMakingMatch::OpponentProfile() const {
    Match::MatchManager* driver = Match::MatchManager::Instance();
    const Simulation::BotState* bot = driver != nullptr ? driver->CurrentBotState() : nullptr;
    return bot != nullptr ? bot->Profile().get() : nullptr;
}

// A flow whose scene reference holds no scene counts as not loaded, which is what ends the cancel
// routine's wait.
bool DriverMatchMakingMatch::IsMatchSceneLoaded() const {
    const Match::GameManager* flow = Match::GameManager::Instance();
    return flow != nullptr && flow->MatchScene().Scene() != nullptr;
}

void DriverMatchMakingMatch::EndMatch(bool forceInstantExit, bool hasUpdateStreak) {
    if (Match::MatchManager* driver = Match::MatchManager::Instance())
        driver->EndMatch(forceInstantExit, hasUpdateStreak);
}

void DriverMatchMakingMatch::ZoomCameraIn() {
    // The scene's camera only: none is made here.
    auto* camera = Orvex::Core::SingletonEngineObjectHelper<Match::CameraManager>::Current();
    if (camera == nullptr) return;
    if (Match::CameraZoom* zoom = camera->GetCameraZoom()) zoom->ZoomIn(true, nullptr);
}

}  // namespace Corvalis::UI
