#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "TablesFixture.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserData.h"
#include "core/persistence/UserService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "match/driver/MatchSeams.h"
#include "match/flow/MatchFlowSeams.h"
#include "platform/util/WallClock.h"
#include "services/SaveData.h"
#include "services/UserProfileData.h"
#include "tables/KillSwitchChecker.h"

namespace AdsGameTest {

// The local player's profile, as the tests set it.
class FakeProfiles final : public Corvalis::Match::IPlayerProfileManager {
public:
    Corvalis::Services::LocalPlayerProfileData& PlayerProfile() override { return profile; }
    Corvalis::Services::LocalPlayerProfileData profile;
};

class FakeRatePopup final : public Corvalis::Match::IRatePopupService {
public:
    void Initialize() override {}
    bool CanShowRatePopup() override { return canShow; }
    bool canShow = false;
};

// The bundled tables in a replaceable copy, a signed-in player of level 20
// from "US" with a saved record, the manual calendar clock at 2024-03-10
// 12:00 local time and every feature switch read at level 20.
class AdsGameTest : public TablesTest::TablesTest {
protected:
    AdsGameTest() {
        Frames(1);
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        Platform::WallClock::SetCurrent(&clock);
        SetLocalNow(Day(0) + std::chrono::hours(12));
        SignIn(false);
        Corvalis::Configuration::KillSwitchChecker::SetPlayerLevelSource(
            [this] { return profiles.profile.Level; });
        profiles.profile.Level = 20;
        profiles.profile.CountryCode = "US";
    }
    void TearDown() override {
        Corvalis::Configuration::KillSwitchChecker::SetPlayerLevelSource(nullptr);
        Corvalis::Services::SaveData::Instance().ClearCachedInfo();
        Platform::WallClock::SetCurrent(nullptr);
        Orvex::User::UserService::SetImplementation(nullptr);
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
        TablesTest::TearDown();
    }

    static void SignIn(bool payer) {
        auto user = std::make_shared<Orvex::User::UserData>();
        user->UserId = "user-1";
        user->IsPayer = payer;
        Orvex::User::UserService::SetUserData(user);
    }
    // Midnight of 2024-03-10 plus `days` (local time, offset 0).
    static std::chrono::system_clock::time_point Day(int days) {
        return std::chrono::sys_days{std::chrono::year{2024} / 3 / 10} + std::chrono::days(days);
    }
    void SetLocalNow(std::chrono::system_clock::time_point now) { clock.Set(now); }
    // 20 ms frames until `seconds` of engine time have passed.
    void RunSeconds(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }

    Orvex::Persistence::VolatilePersistenceService storage;
    Platform::ManualWallClock clock;
    FakeProfiles profiles;
};

}  // namespace AdsGameTest
