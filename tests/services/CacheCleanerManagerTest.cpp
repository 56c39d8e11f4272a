/*
 * Publishes a logout event and checks what it does to the player's data held in the process. The
 * fixture lights one badge and fetches the shared cleaner; each test then changes the shared saved
 * record, publishes the event through the global dispatcher and reads the results. No frame is
 * stepped between publishing and reading, so the cleaning has to be finished when the publish call
 * returns.
 */
#include <gtest/gtest.h>

#include "TablesFixture.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "services/CacheCleanerManager.h"
#include "services/SaveData.h"
#include "ui/widgets/InGameNotificationManager.h"

using namespace Corvalis::Services;
using Orvex::UI::InGameNotificationType;

namespace {

// With empty start-up and validation steps and the update on start declined, the badge list holds
// just what the fixture puts into it.
class Badges final : public Orvex::UI::InGameNotificationManager {
public:
    void Initialize() override {}
    void ValidateNotifications() override {}

protected:
    [[nodiscard]] bool UpdateNotificationOnStart() const override { return false; }
};

class LogoutCleaning : public TablesTest::TablesTest {
protected:
    LogoutCleaning() {
        Frames(1);
        badges = Platform::GameObject::Create("Badges")->AddComponent<Badges>();
        // The entry needs its type before it can be lit, because both SetNotifyInternal and
        // ShopBadgeLit find it by type, and ShopBadgeLit dereferences the result without a check.
        badges->inGameNotifications.resize(1);
        badges->inGameNotifications[0].Type = InGameNotificationType::ShopNotification;
        badges->SetNotifyInternal(InGameNotificationType::ShopNotification, true);
        cleaner = CacheCleanerManager::Instance();
    }
    void TearDown() override {
        // The record is shared by the whole process, so values set by one test would otherwise
        // show up in the next.
        SaveData::Instance().ClearCachedInfo();
        TablesTest::TearDown();
    }
    static void Logout() {
        Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Network::OnLogout(true));
    }
    [[nodiscard]] bool ShopBadgeLit() const {
        return badges->GetNotification(InGameNotificationType::ShopNotification)->Notify();
    }

    Badges* badges = nullptr;
    CacheCleanerManager* cleaner = nullptr;
};

TEST_F(LogoutCleaning, ALogoutEmptiesThePlayersRecordsAndBadgesWhileEnabled) {
    SaveData& record = SaveData::Instance();
    record.languageData.selectedLanguage = "de";
    record.appData.lastAppVersion = "3.1";

    // The disabled pass comes first and on the same values, so the change seen after the second
    // logout can only be due to enabling.
    cleaner->SetEnabled(false);
    Logout();
    EXPECT_EQ(record.languageData.selectedLanguage, "de") << "a disabled cleaner does nothing";
    EXPECT_TRUE(ShopBadgeLit());

    cleaner->SetEnabled(true);
    Logout();
    EXPECT_EQ(record.languageData.selectedLanguage, "en");
    EXPECT_EQ(record.appData.lastAppVersion, "3.1") << "application versions stay";
    EXPECT_FALSE(ShopBadgeLit());
}

TEST_F(LogoutCleaning, NoBadgeManagerInTheScenesIsNoError) {
    // The manager is destroyed and a frame stepped before the logout, so the cleaner meets a scene
    // without one. The fixture's pointer must not be used after this.
    Platform::Object::Destroy(badges->GetGameObject());
    Frames(1);
    SaveData::Instance().sessionData.forceLoginScreen = true;
    Logout();
    EXPECT_FALSE(SaveData::Instance().sessionData.ForceLoginScreen());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

}  // namespace
