#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/states/startup/StartupSeams.h"
#include "match/driver/MatchSeams.h"
#include "services/game/GameServiceSeams.h"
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

// Records each popup ("popups.Enter Reconnect") with its button action; the
// player presses the newest one's button with PressNewest. `fail` faults
// the next opens with a runtime_error.
class FakeStandardPopups final : public Corvalis::States::IStandardPopups, public LoggingFake {
public:
    using Popup = Corvalis::States::StandardPopup;
    struct Opened {
        Popup popup;
        std::function<void()> action;
    };
    std::vector<Opened> opened;
    bool fail = false;

    Platform::Task<void> EnterPopupAsync(Popup popup, std::function<void()> buttonAction = {}) override {
        Log("popups.Enter " + Name(popup));
        if (fail) {
            return Platform::Task<void>::FromException(
                std::make_exception_ptr(std::runtime_error("popup " + Name(popup) + " failed")));
        }
        opened.push_back({popup, std::move(buttonAction)});
        return Platform::Task<void>::CompletedTask();
    }
    // Runs the newest popup's button action (none: the button only closes it).
    void PressNewest() {
        if (opened.empty()) throw std::logic_error("no popup is open");
        const std::function<void()> action = opened.back().action;
        if (action) action();
    }
    [[nodiscard]] std::vector<Popup> Popups() const {
        std::vector<Popup> popups;
        for (const Opened& entry : opened) popups.push_back(entry.popup);
        return popups;
    }

    [[nodiscard]] static std::string Name(Popup popup) {
        switch (popup) {
            case Popup::ConnectionError:
                return "ConnectionError";
            case Popup::Reconnect:
                return "Reconnect";
            case Popup::LoggedInElsewhere:
                return "LoggedInElsewhere";
            case Popup::ForceUpgrade:
                return "ForceUpgrade";
            case Popup::UserInDeletion:
                return "UserInDeletion";
        }
        return "";
    }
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
