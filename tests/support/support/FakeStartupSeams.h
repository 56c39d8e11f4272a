#pragma once

#include <string>

#include "app/services/game/GameServiceSeams.h"
#include "app/states/startup/StartupSeams.h"
#include "match/driver/MatchSeams.h"
#include "support/FakeAppStateSeams.h"
#include "ui/widgets/InGameNotificationManager.h"

// Fakes of the start-up states' seams, writing to an AppCallLog like the
// application states' fakes ("splash.ReplaceTop", "profile.Initialize", ...).
namespace CorvaTest {

// Opens at once unless `hold`: then the task waits for Open().
class FakeSplashWindow final : public Corvalis::States::ISplashWindow, public LoggingFake {
public:
    bool hold = false;

    Platform::Task<void> ReplaceTopWithSplashAsync() override {
        Log("splash.ReplaceTop");
        if (!hold) return Platform::Task<void>::CompletedTask();
        pending_ = Platform::TaskCompletionSource<void>();
        return pending_.GetTask();
    }
    void Open() { pending_.TrySetResult(); }

private:
    Platform::TaskCompletionSource<void> pending_;
};

class FakePlayerProfileManager final : public Corvalis::Match::IPlayerProfileManager, public LoggingFake {
public:
    Corvalis::Services::LocalPlayerProfileData& PlayerProfile() override {
        throw std::logic_error("no profile here");
    }
    void Initialize() override { Log("profile.Initialize"); }
    void TryFetchFacebookProfile() override { Log("profile.TryFetchFacebookProfile"); }
};

class FakeABTestService final : public Corvalis::Services::IABTestService, public LoggingFake {
public:
    void SetUserGroups(const std::vector<std::pair<std::string, std::string>>&) override {
        Log("abTests.SetUserGroups");
    }
    void RegisterConfigurationABTestPlugin() override { Log("abTests.RegisterConfigurationABTestPlugin"); }
};

// The badge manager as a subclass of the real singleton component.
class FakeNotificationManager final : public Orvex::UI::InGameNotificationManager {
public:
    AppCallLog* log = nullptr;

    void Initialize() override {
        if (log != nullptr) log->Add("badges.Initialize");
    }
    void ValidateNotifications() override {}
    [[nodiscard]] bool UpdateNotificationOnStart() const override { return false; }
};

}  // namespace CorvaTest
