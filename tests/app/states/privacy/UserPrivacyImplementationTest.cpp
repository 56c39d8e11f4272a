/*
 * Tests the privacy implementation directly, without the consent state that normally calls it. The
 * fixture first runs the whole loading chain to the main menu, which leaves an initialised machine
 * that can accept transitions, and then clears the log. After that the tests call the
 * implementation's methods one at a time and look at the popup fake, the social network fake and
 * the error log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoadChainFixture.h"

namespace LoadChainTest {
namespace {

using Corvalis::States::AdsInitialisationState;
using Corvalis::States::GenericPopupSkin;
using Corvalis::States::MainMenuState;
using Corvalis::States::UserPrivacyImplementation;

// The implementation alone, over the fixture's machine (initialised, so that
// it can queue transitions), popups and social services.
class PrivacyImplementation : public LoadChainTest {
protected:
    PrivacyImplementation() {
        promo.configurationsLoaded = true;
        promo.displayTypesLoaded = true;
        Start();
        // EXPECT, since GoogleTest's fatal assertions cannot be used in a constructor.
        EXPECT_TRUE(FramesUntil([&] { return SettledIn(typeid(MainMenuState)); }, 50));
        seams.log.Clear();
    }
    // Initialised before the constructor body runs, so the base fixture must already have created
    // the manager by then.
    UserPrivacyImplementation privacy{*manager, popups, container};
};

TEST_F(PrivacyImplementation, ThePopupsCarryTheirSkinAndCallbacks) {
    const struct {
        GenericPopupSkin skin;
        bool revoke;
    } cases[] = {{GenericPopupSkin::AskPermission, false}, {GenericPopupSkin::Revoke, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.revoke ? "revoke" : "ask");
        std::vector<std::string> pressed;
        auto confirm = [&] { pressed.push_back("confirm"); };
        auto cancel = [&] { pressed.push_back("cancel"); };
        // Both buttons reach their callbacks here, one after the other; ignoring a second press is
        // left to the consent state.
        c.revoke ? privacy.ShowConsentRevokePopup(confirm, cancel) : privacy.ShowGDPRPopup(confirm, cancel);
        auto& popup = popups.LastScrollPopup();
        EXPECT_EQ(popup.info->Skin, c.skin);
        popup.PressConfirm();
        popup.PressCancel();
        EXPECT_EQ(pressed, (std::vector<std::string>{"confirm", "cancel"}));
    }
    EXPECT_EQ(seams.log.Count("privacy.Enter GenericPopupWithScroll"), 2);
}

// The consent record is not consulted here: the consent state combines this answer with whether
// the record still needs one.
TEST_F(PrivacyImplementation, ShouldAskFollowsTheFeatureSwitchAlone) {
    for (const bool on : {false, true}) {
        SetSwitches({.gdpr = on});
        EXPECT_EQ(privacy.ShouldAskGDPRConsent(), on);
    }
}

// A missing service is passed over silently, while an exception is caught and logged as one error.
// In both rows no consent arrives and the popup is closed within a frame.
TEST_F(PrivacyImplementation, AConsentThatReachesNoSocialNetworkStillClosesThePopup) {
    const struct {
        const char* name;
        bool hasSocialNetwork;
        bool socialNetworkFails;
        int errors;
    } cases[] = {{"no social-network service", false, false, 0},
                 {"the social network throws", true, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        social.hasSocialNetwork = c.hasSocialNetwork;
        social.socialNetwork.fail = c.socialNetworkFails;
        log.Clear();
        // Empty callbacks are enough, as no button is pressed.
        privacy.ShowGDPRPopup({}, {});
        privacy.OnSetGDPRConsent(true);
        Frames(1);
        EXPECT_FALSE(popups.LastScrollPopup().open);
        EXPECT_TRUE(social.socialNetwork.consents.empty());
        EXPECT_EQ(log.Texts(Platform::LogLevel::Error).size(), static_cast<std::size_t>(c.errors));
    }
}

TEST_F(PrivacyImplementation, FinishingTheFlowGoesToTheAdsState) {
    privacy.OnGDPRFlowCompleted();
    // Checked before the main menu, because the machine already rests there when the test begins;
    // the registration shows that it really went through the ads state.
    EXPECT_TRUE(FramesUntil([&] { return seams.log.Contains("analytics.RegisterEvents"); }, 20));
    EXPECT_TRUE(FramesUntil([&] { return SettledIn(typeid(MainMenuState)); }, 50));
}

}  // namespace
}  // namespace LoadChainTest
