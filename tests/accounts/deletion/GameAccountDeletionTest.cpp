/*
 * Checks that the settings row, the start-up face and the company pages pass the game's requests
 * on to the deletion flow and the native libraries. The calendar clock stands at 2024-01-01
 * 00:00:00 UTC, so deadlines can be compared to the second. No popup is drawn: the recording game
 * object keeps the callbacks it is handed, and a case calls them as the player's buttons. The
 * settings row works across frames, so its cases step frames before they read the recorded calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeletionFixture.h"
#include "accounts/deletion/AccountDeletion.h"
#include "accounts/privacy/GdprManager.h"
#include "accounts/services/CompanyInfoManager.h"
#include "app/install/GameAccountDeletion.h"
#include "app/install/GameMenuServices.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/native/ZrCompanyInfo.h"
#include "services/IUserPrivacyImplementation.h"

namespace {

using Strings = std::vector<std::string>;

// Declines the consent question and records nothing, so consent popups cannot mix with the
// deletion calls in game.calls.
class SilentPrivacy final : public Corvalis::Services::IUserPrivacyImplementation {
public:
    void OnEnterGDPRState() override {}
    bool ShouldAskGDPRConsent() override { return false; }
    void ShowGDPRPopup(std::function<void()>, std::function<void()>) override {}
    void ShowConsentRevokePopup(std::function<void()>, std::function<void()>) override {}
    void OnSetGDPRConsent(bool) override {}
    void OnGDPRFlowCompleted() override {}
    void OnExitGDPRState() override {}
};

// The game's faces over the account deletion and the company pages, on the
// scripted maker's libraries.
class GameAccountDeletionTest : public CorvaTest::DeletionTest {
protected:
    GameAccountDeletionTest() { Platform::Native::DefineZrCompanyInfoWithoutServices(device); }

    // Declared before the manager, which takes it in its constructor: members are built in
    // declaration order and destroyed in reverse.
    SilentPrivacy privacy;
    Orvex::UserPrivacy::GdprManager manager{privacy, game, [] { return std::string(); }};
    Orvex::UserPrivacy::AccountDeletion deletion{game};
};

TEST_F(GameAccountDeletionTest, SettingsDeletionRowRunsTheWholeFlow) {
    Corvalis::Install::GameSettingsPrivacy settings(manager, &deletion);
    gdpr.SetForgetStatusAnswer(1, 0);  // nothing scheduled
    settings.ShowAccountDeletionOrCancellationPopup(true, true);
    ASSERT_TRUE(FramesUntil([&] { return game.calls.size() == 3; }, 5));
    EXPECT_EQ(game.calls, (Strings{"loading.show", "loading.hide", "popup.request"}));
    // Pressing delete leads to the confirmation at once, with no frame in between.
    game.deleteButton();
    EXPECT_EQ(game.calls.back(), "popup.confirmation");

    // Once requested, the row offers the cancellation.
    game.calls.clear();
    settings.ShowAccountDeletionOrCancellationPopup(true, true);
    ASSERT_TRUE(FramesUntil([&] { return game.calls.size() == 3; }, 5));
    // The deadline is the start plus the 30-day grace period: 1704067200 + 30 * 86400 =
    // 1706659200.
    EXPECT_EQ(game.calls.back(), "popup.cancellation 1706659200");

    // Without the account deletion the row does nothing.
    game.calls.clear();
    Corvalis::Install::GameSettingsPrivacy without(manager, nullptr);
    without.ShowAccountDeletionOrCancellationPopup(true, true);
    // Frames run before the check because a popup would come only after the loading calls, not at
    // once.
    Frames(2);
    EXPECT_TRUE(game.calls.empty());
}

TEST_F(GameAccountDeletionTest, StartUpAndMainMenuFaceForwardsToTheDeletion) {
    Corvalis::Install::GameAccountDeletion face(deletion);
    Platform::Task<bool> warning = face.ShowAccountDeletionWarningPopupIfScheduled();
    ASSERT_TRUE(warning.IsCompleted());
    EXPECT_FALSE(warning.GetResult());

    // One second before the clock's present, stored as a JSON string with its own quotes.
    Platform::PlayerPrefs::SetString(Orvex::UserPrivacy::AccountDeletionPersistence::DeadlineKey,
                                     "\"2023-12-31T23:59:59Z\"");
    face.CleanLocalUserIfAccountDeletionDeadlineSurpassed();
    EXPECT_EQ(game.calls, Strings{"wipe"});
}

TEST_F(GameAccountDeletionTest, CompanyPagesGoThroughTheServicesLibraryAndItsWebView) {
    Corvalis::Install::GameCompanyPages pages;
    pages.DisplayPrivacyPolicy();
    pages.DisplayTermsAndConditions();
    pages.DisplayCustomerSupportPage(false, "game_brelmont_tornel_3d", "u1");
    pages.OpenWebPage("https://example.org/odds");
    Strings calls;
    for (const Platform::Native::NativeCall& call : device.Calls()) {
        // Only calls with three or more arguments show their second and third, which for
        // zr_webpage_show includes the address.
        calls.push_back(call.entryPoint +
                        (call.arguments.size() > 2 ? " " + call.arguments[1] + " " + call.arguments[2] : ""));
    }
    // Built by the same function with the same arguments, so the case checks the hand-over and not
    // the form of the address.
    const std::string form = Vox_ZrServices::CompanyInfo::CompanyInfoManager::CustomerSupportPageUrl(
        false, "game_brelmont_tornel_3d", "u1");
    EXPECT_EQ(calls,
              (Strings{"zr_displayPrivacyPolicy", "zr_displayTermsAndConditions", "zr_webpage_createInstance",
                       "zr_webpage_show " + form + " 0", "zr_webpage_show https://example.org/odds 0"}));
    // One manager for the run.
    ASSERT_NE(Vox_ZrServices::CompanyInfo::CompanyInfoManager::Instance(), nullptr);
}

}  // namespace
