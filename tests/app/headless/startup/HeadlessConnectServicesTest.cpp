// The headless stand-ins of the connecting state's sign-in seams: tokens of
// the stored record, deleting the current realm's token, auto-login of the
// phone maker's realm, and the login window's guest login.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/headless/HeadlessGameWindows.h"
#include "app/headless/HeadlessLoginWindow.h"
#include "app/headless/HeadlessWindows.h"
#include "app/headless/startup/HeadlessStartupServices.h"
#include "core/persistence/UserService.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/di/DiContainer.h"
#include "support/CoreFixture.h"
#include "support/FakeUserService.h"
#include "windows/core/GameUIManager.h"

namespace {

using Corvalis::Headless::HeadlessSocialServicesManager;
using Corvalis::Headless::HeadlessSocialUserDataManager;
using Orvex::User::UserData;

class HeadlessSignIn : public CorvaTest::CoreTest {
protected:
    HeadlessSignIn() { Orvex::User::UserService::SetImplementation(&users); }
    void TearDown() override {
        Orvex::User::UserService::SetImplementation(nullptr);
        CoreTest::TearDown();
    }
    void Store(UserData record) { users.record = std::make_shared<UserData>(std::move(record)); }
    static UserData Record(std::string realm) {
        UserData record;
        record.UserId = "user-1";
        record.LoginRealm = std::move(realm);
        return record;
    }

    CorvaTest::FakeUserService users;
    HeadlessSocialServicesManager social;
    HeadlessSocialUserDataManager tokens;
};

TEST_F(HeadlessSignIn, AnyOfTheFourTokensCountsAsALoginToken) {
    EXPECT_FALSE(tokens.HasAnyLoginToken()) << "no record";
    Store(Record("guest"));
    EXPECT_FALSE(tokens.HasAnyLoginToken()) << "a record without tokens";
    for (auto field : {&UserData::AuthToken, &UserData::FacebookToken, &UserData::FacebookAlternateToken,
                       &UserData::AppleAlternateToken}) {
        UserData record = Record("guest");
        record.*field = "";
        Store(record);
        EXPECT_FALSE(tokens.HasAnyLoginToken()) << "an empty token";
        record.*field = "token";
        Store(record);
        EXPECT_TRUE(tokens.HasAnyLoginToken());
    }
}

// The current realm's tokens go; the record stays while another token is left.
TEST_F(HeadlessSignIn, DeletingTheCurrentRealmsTokenKeepsTheRecordOnlyWithATokenLeft) {
    UserData guest = Record("guest");
    guest.AuthToken = "guest-token";
    Store(guest);
    social.DeleteUserTokenForCurrentRealm();
    EXPECT_EQ(users.record, nullptr) << "no token left";

    UserData facebook = Record("facebook");
    facebook.FacebookToken = "fb";
    facebook.FacebookAlternateToken = "fb-alt";
    facebook.AuthToken = "guest-token";
    Store(facebook);
    social.DeleteUserTokenForCurrentRealm();
    ASSERT_NE(users.record, nullptr);
    EXPECT_FALSE(users.record->FacebookToken.has_value());
    EXPECT_FALSE(users.record->FacebookAlternateToken.has_value());
    EXPECT_EQ(users.record->AuthToken, "guest-token");
    EXPECT_EQ(users.record->UserId, "user-1");

    UserData apple = Record("apple");
    apple.AppleAlternateToken = "apple-alt";
    Store(apple);
    social.DeleteUserTokenForCurrentRealm();
    EXPECT_EQ(users.record, nullptr);
}

TEST_F(HeadlessSignIn, ThePhoneMakersRealmWithoutItsTokenCannotLogInAutomatically) {
    EXPECT_TRUE(social.CanAutoLogin()) << "no record";
    Store(Record("guest"));
    EXPECT_TRUE(social.CanAutoLogin());
    UserData apple = Record("apple");
    apple.AppleAlternateToken = "apple-alt";
    Store(apple);
    EXPECT_TRUE(social.CanAutoLogin());
    UserData bare = Record("apple");
    bare.AuthToken = "guest-token";
    Store(bare);
    EXPECT_FALSE(social.CanAutoLogin());
    ASSERT_NE(users.record, nullptr) << "the guest token is left";
    EXPECT_EQ(users.record->AuthToken, "guest-token");
}

// The bundled window registry, before the window manager is made.
Platform::DiContainer& WithWindowRegistry(Platform::DiContainer& container) {
    Platform::Assets::DataAssetRegistry::AddDataFile(std::filesystem::path(CORVA_CONTENT_DIR) / "DataAssets" /
                                                     "Windows.json");
    return container;
}

// The login window's stand-in under the registry's login entry.
class HeadlessLogin : public CorvaTest::CoreTest {
protected:
    HeadlessLogin() : manager(Corvalis::Headless::CreateGameUIManager(WithWindowRegistry(container))) {
        completions = Corvalis::States::LoginWindow::OnSocialLoginCompleted().Subscribe(
            [this](bool success) { results.push_back(success); });
    }

    Platform::DiContainer container;
    Corvalis::UI::GameUIManager& manager;
    Corvalis::Headless::HeadlessGameWindows windows;
    std::vector<bool> results;
    Platform::Subscription completions;
};

TEST_F(HeadlessLogin, TheWindowTakesTheGuestLoginOnTheFrameAfterEachEntryAndStaysOpen) {
    using Corvalis::States::GameWindow;
    Platform::Task<void> open = windows.ReplaceTopAsync(GameWindow::Login);
    ASSERT_TRUE(FramesUntil([&] { return open.IsCompleted(); }, 100));
    EXPECT_TRUE(windows.IsOpen(GameWindow::Login));
    ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }, 5));
    Frames(5);
    EXPECT_EQ(results, std::vector<bool>{true}) << "once per entry";
    EXPECT_TRUE(windows.IsOpen(GameWindow::Login));

    Platform::Task<void> main = windows.ReplaceTopAsync(GameWindow::TierSelector);
    ASSERT_TRUE(FramesUntil([&] { return main.IsCompleted(); }, 100));
    EXPECT_FALSE(windows.IsOpen(GameWindow::Login));
    Platform::Task<void> again = windows.ReplaceTopAsync(GameWindow::Login);
    ASSERT_TRUE(FramesUntil([&] { return results.size() == 2; }, 100));
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
}

}  // namespace
