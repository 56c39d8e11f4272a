#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "match/driver/MatchInfo.h"
#include "match/driver/MatchSeams.h"
#include "services/UserProfileData.h"
#include "windows/match/MatchMakingSeams.h"
#include "windows/profile/CharacterProfileButton.h"

namespace CorvaTest {

// The match behind the matchmaking window, scripted: whether the driver
// exists, the requested match, the opponent's profile and whether the match
// scene is loaded; it records the ends of the match and the camera zooms.
class FakeMatchMakingMatch final : public Corvalis::UI::IMatchMakingMatch {
public:
    [[nodiscard]] bool HasMatchDriver() const override { return hasDriver; }
    [[nodiscard]] const Corvalis::Match::MatchInfo* CurrentMatch() const override {
        return hasMatch ? &match : nullptr;
    }
    [[nodiscard]] const Corvalis::Services::ProfileData* OpponentProfile() const override {
        return opponent ? &*opponent : nullptr;
    }
    [[nodiscard]] bool IsMatchSceneLoaded() const override { return sceneLoaded; }
    void EndMatch(bool forceInstantExit, bool hasUpdateStreak) override {
        ends.emplace_back(forceInstantExit, hasUpdateStreak);
    }
    void ZoomCameraIn() override { ++zooms; }

    bool hasDriver = true;
    bool hasMatch = true;
    Corvalis::Match::MatchInfo match;
    std::optional<Corvalis::Services::ProfileData> opponent;
    bool sceneLoaded = true;
    std::vector<std::pair<bool, bool>> ends;
    int zooms = 0;
};

// A player-profile manager over a profile the test fills.
class FakeLocalProfileManager final : public Corvalis::Match::IPlayerProfileManager {
public:
    FakeLocalProfileManager() = default;
    FakeLocalProfileManager(const FakeLocalProfileManager&) = delete;
    FakeLocalProfileManager& operator=(const FakeLocalProfileManager&) = delete;
    // The menus' profile buttons keep the last manager they were given.
    ~FakeLocalProfileManager() override { Corvalis::UI::CharacterProfileButton::ForgetManager(this); }

    Corvalis::Services::LocalPlayerProfileData& PlayerProfile() override { return profile; }
    Corvalis::Services::LocalPlayerProfileData profile;
};

}  // namespace CorvaTest
