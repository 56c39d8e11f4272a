/*
 * Stands in for the notification, sound, window and shop services, so a test can run presentation
 * code and then read what was called. FakePresentation owns one fake of each and registers their
 * addresses in process-wide slots from its constructor until its destructor. The fakes keep
 * counts, lists and flags in public fields, which a test may also preset. Tasks come back already
 * completed, except a loading show made while holdShow is set.
 */
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "characters/PresentationServices.h"
#include "characters/view/CharacterNotifications.h"
#include "platform/tasks/Task.h"

namespace CorvaTest {

// The notification manager: the saved custom notices as a plain list, the
// tab badges as a map, and the counts of the window's calls. Installed as
// both seams by FakePresentation.
class FakeGameNotificationManager final : public Corvalis::Characters::IGameNotificationManager,
                                          public Corvalis::Characters::INotificationValidation {
public:
    std::vector<Corvalis::Characters::CustomInGameNotification> notices;
    int validations = 0;
    int upgradesSeen = 0;
    std::map<Corvalis::Characters::TabID, bool> tabBadges;
    // Keeps the history that tabBadges loses: setting one tab true and then false leaves a single
    // false entry in the map but two entries here, in call order.
    std::vector<std::pair<Corvalis::Characters::TabID, bool>> tabBadgeCalls;

    [[nodiscard]] std::vector<Corvalis::Characters::CustomInGameNotification> CustomNotifications()
        const override {
        // Returns a copy, so a list fetched before MarkNotificationAsSeen doesn't show the later
        // change.
        return notices;
    }
    void MarkNotificationAsSeen(const std::string& id, const std::string& groupTagIfNew) override {
        auto it =
            std::find_if(notices.begin(), notices.end(), [&](const auto& notice) { return notice.Id == id; });
        if (it != notices.end()) {
            it->IsAlreadySeen = true;
        } else {
            // An unknown id is added as already seen. With an empty list, marking "a" with group
            // "g" stores {"a", "g", true}; marking "a" again with "h" finds that notice and leaves
            // its group at "g".
            notices.push_back({id, groupTagIfNew, true});
        }
    }
    void SetCharacterTabNotification(Corvalis::Characters::TabID tab, bool flag) override {
        tabBadges[tab] = flag;
        tabBadgeCalls.emplace_back(tab, flag);
    }
    void ValidateNotifications() override { ++validations; }
    void SetUpgradesSeen() override { ++upgradesSeen; }
};

class FakeSoundEvents final : public Corvalis::Characters::ISoundEvents {
public:
    std::vector<Corvalis::Characters::CollectionSoundEvent> played;
    void Trigger(Corvalis::Characters::CollectionSoundEvent soundEvent) override {
        played.push_back(soundEvent);
    }
    [[nodiscard]] int Count(Corvalis::Characters::CollectionSoundEvent soundEvent) const {
        return static_cast<int>(std::count(played.begin(), played.end(), soundEvent));
    }
};

// The loading overlay and the window stack: counts, and the overlay's state.
// With holdShow the show task waits until ReleaseShow.
class FakeWindowNavigation final : public Corvalis::Characters::IWindowNavigation {
public:
    int shows = 0;
    int hides = 0;
    int mainMenus = 0;
    bool loadingShown = false;
    bool holdShow = false;

    Platform::Task<void> ShowLoadingWindowAsync() override {
        ++shows;
        // Set before the hold check, so the overlay counts as shown even while its show task is
        // still pending.
        loadingShown = true;
        if (!holdShow) return Platform::Task<void>::CompletedTask();
        heldShows_.emplace_back();
        return heldShows_.back().GetTask();
    }
    Platform::Task<void> HideLoadingWindowAsync() override {
        ++hides;
        // Held show tasks stay pending through a hide; only ReleaseShow completes them.
        loadingShown = false;
        return Platform::Task<void>::CompletedTask();
    }
    void ReplaceTopWithMainMenu() override { ++mainMenus; }
    void ReleaseShow() {
        // Takes the list out first, so a continuation that shows the window again adds to the
        // emptied member and not to the vector being walked. Such a new hold waits for the next
        // ReleaseShow.
        auto held = std::move(heldShows_);
        for (auto& source : held) source.TrySetResult();
    }

private:
    std::vector<Platform::TaskCompletionSource<void>> heldShows_;
};

class FakeShopEntry final : public Corvalis::Characters::IShopEntry {
public:
    int entries = 0;
    Platform::Task<void> EnterShopAsync() override {
        ++entries;
        return Platform::Task<void>::CompletedTask();
    }
};

// All four, installed for the fixture's lifetime.
struct FakePresentation {
    FakeGameNotificationManager notifications;
    FakeSoundEvents sounds;
    FakeWindowNavigation windows;
    FakeShopEntry shop;

    FakePresentation() {
        Corvalis::Characters::PresentationServices services;
        services.Notifications = &notifications;
        services.Sounds = &sounds;
        services.Windows = &windows;
        services.Shop = &shop;
        Corvalis::Characters::PresentationServices::Install(services);
        Corvalis::Characters::IGameNotificationManager::Install(&notifications);
    }
    // Runs before the member fakes are destroyed, so the installed pointers are withdrawn while
    // their targets still exist.
    ~FakePresentation() {
        Corvalis::Characters::IGameNotificationManager::Install(nullptr);
        Corvalis::Characters::PresentationServices::Reset();
    }
    // A copy's destructor would also clear the slots, while the first fixture was still in use.
    FakePresentation(const FakePresentation&) = delete;
    FakePresentation& operator=(const FakePresentation&) = delete;
};

}  // namespace CorvaTest
