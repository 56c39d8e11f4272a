#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "characters/PresentationServices.h"
#include "platform/tasks/Task.h"

namespace CorvaTest {

// The notification data as a plain list the test fills and reads.
class FakeNotificationsData final : public Corvalis::Characters::IInGameNotificationsDataHandler {
public:
    std::vector<Corvalis::Characters::CustomInGameNotification> notices;
    int saves = 0;

    [[nodiscard]] bool IsAllGroupTagAlreadySeen(const std::string& groupTag) const override {
        return GetTotalActiveNotificationsForGroup(groupTag) == 0;
    }
    [[nodiscard]] std::int32_t GetTotalActiveNotificationsForGroup(const std::string& groupTag) const override {
        return static_cast<std::int32_t>(std::count_if(notices.begin(), notices.end(), [&](const auto& notice) {
            return notice.GroupTag == groupTag && !notice.IsAlreadySeen;
        }));
    }
    [[nodiscard]] std::optional<Corvalis::Characters::CustomInGameNotification> GetCustomInGameNotificationByIdOrNull(
        const std::string& id) const override {
        for (const auto& notice : notices) {
            if (notice.Id == id) return notice;
        }
        return std::nullopt;
    }
    void AddNotificationToAlreadySeen(const std::string& id, const std::string& groupTag) override {
        auto it = std::find_if(notices.begin(), notices.end(), [&](const auto& notice) { return notice.Id == id; });
        if (it != notices.end()) {
            it->IsAlreadySeen = true;
        } else {
            notices.push_back({id, groupTag, true});
        }
        ++saves;
    }
};

// Records the manager calls; the tab badges as a map.
class FakeGameNotificationManager final : public Corvalis::Characters::IGameNotificationManager {
public:
    FakeNotificationsData data;
    int validations = 0;
    int upgradesSeen = 0;
    std::map<Corvalis::Characters::TabID, bool> tabBadges;
    std::vector<std::pair<Corvalis::Characters::TabID, bool>> tabBadgeCalls;

    void ValidateNotifications() override { ++validations; }
    void SetUpgradesSeen() override { ++upgradesSeen; }
    void SetCharacterTabNotification(Corvalis::Characters::TabID tab, bool flag) override {
        tabBadges[tab] = flag;
        tabBadgeCalls.emplace_back(tab, flag);
    }
    [[nodiscard]] Corvalis::Characters::IInGameNotificationsDataHandler& DataHandler() override { return data; }
};

class FakeSoundEvents final : public Corvalis::Characters::ISoundEvents {
public:
    std::vector<Corvalis::Characters::CollectionSoundEvent> played;
    void Trigger(Corvalis::Characters::CollectionSoundEvent soundEvent) override { played.push_back(soundEvent); }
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
        loadingShown = true;
        if (!holdShow) return Platform::Task<void>::CompletedTask();
        heldShows_.emplace_back();
        return heldShows_.back().GetTask();
    }
    Platform::Task<void> HideLoadingWindowAsync() override {
        ++hides;
        loadingShown = false;
        return Platform::Task<void>::CompletedTask();
    }
    void ReplaceTopWithMainMenu() override { ++mainMenus; }
    void ReleaseShow() {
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
    }
    ~FakePresentation() { Corvalis::Characters::PresentationServices::Reset(); }
    FakePresentation(const FakePresentation&) = delete;
    FakePresentation& operator=(const FakePresentation&) = delete;
};

}  // namespace CorvaTest
