/*
 * Tests the consent state in its place in the loading chain, between the promotion load and the
 * ads initialisation. Each test sets the feature switch and the consent record, starts the chain,
 * and steps frames until the machine settles either in the consent state with a popup open or in
 * the main menu. An answer is given by pressing a button on the popup fake, and its effects are
 * read from the shared log and the fakes' recorded values. To run the chain again on the same
 * machine, a test resets the promotion load state and transitions back to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoadChainFixture.h"

namespace LoadChainTest {
namespace {

using Corvalis::States::AdsInitialisationState;
using Corvalis::States::GdprState;
using Corvalis::States::GenericPopupSkin;
using Corvalis::States::MainMenuState;
using Corvalis::States::PromoSystemLoadState;

// The consent state between the promotion load (both loads done) and the ads
// initialisation, over the game's privacy implementation.
class Consent : public LoadChainTest {
protected:
    // Set before Start(), so the chain finds both loads done when it gets there.
    Consent() {
        promo.configurationsLoaded = true;
        promo.displayTypesLoaded = true;
    }
    void ReachMainMenu() {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(FramesUntil([&] { return SettledIn(typeid(MainMenuState)); }, 50));
    }
    // The calls of the consent flow's seams, in order.
    [[nodiscard]] std::vector<std::string> ConsentCalls() const {
        std::vector<std::string> calls;
        for (const auto& entry : seams.log.entries) {
            // rfind with position 0 can match at the start of the text alone, so this is a prefix
            // test.
            if (entry.rfind("privacy.", 0) == 0 || entry.rfind("social.", 0) == 0 ||
                entry.rfind("consent.", 0) == 0) {
                calls.push_back(entry);
            }
        }
        return calls;
    }
};

// The popup needs both conditions; the other three combinations pass straight on to the main menu.
// The asking row comes last because it leaves the machine waiting in the consent state.
TEST_F(Consent, AsksOnlyWhenTheSwitchIsOnAndTheRecordNeedsAnAnswer) {
    const struct {
        bool switchOn;
        bool needsConsent;
        bool asked;
    } cases[] = {{false, true, false}, {false, false, false}, {true, false, false}, {true, true, true}};
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.switchOn ? "switch on" : "switch off") +
                     (c.needsConsent ? ", answer needed" : ", answered"));
        SetSwitches({.gdpr = c.switchOn});
        consent.needsConsent = c.needsConsent;
        // Popups pile up over the rows, so the checks compare with the count from before this
        // pass.
        const std::size_t popupsBefore = popups.scrollPopups.size();
        if (first) {
            Start();
        } else {
            // The machine is started once; later rows enter the chain again at the promotion load,
            // whose state has to be reset first.
            PromoSystemLoadState::ResetPromoSystemLoadState();
            manager->TransitionTo<PromoSystemLoadState>();
        }
        first = false;
        if (c.asked) {
            ASSERT_TRUE(FramesUntil([&] { return SettledIn(typeid(GdprState)); }, 50));
            Frames(5);
            EXPECT_TRUE(SettledIn(typeid(GdprState))) << "the answer moves on, not the enter step";
            ASSERT_EQ(popups.scrollPopups.size(), popupsBefore + 1);
            EXPECT_EQ(popups.LastScrollPopup().info->Skin, GenericPopupSkin::AskPermission);
        } else {
            ReachMainMenu();
            EXPECT_EQ(popups.scrollPopups.size(), popupsBefore);
        }
    }
}

TEST_F(Consent, AnAnswerIsAppliedThenRecordedAndEitherAnswerGoesToTheAdsState) {
    bool first = true;
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "rejected");
        SetSwitches({.gdpr = true});
        consent.needsConsent = true;
        // Cleared per pass, so the call list and the count of registrations below cover this
        // answer alone.
        seams.log.Clear();
        if (first) {
            Start();
        } else {
            PromoSystemLoadState::ResetPromoSystemLoadState();
            manager->TransitionTo<PromoSystemLoadState>();
        }
        first = false;
        ASSERT_TRUE(FramesUntil([&] { return SettledIn(typeid(GdprState)); }, 50));
        auto& popup = popups.LastScrollPopup();
        accept ? popup.PressConfirm() : popup.PressCancel();
        // A second press, of either button, changes nothing.
        popup.PressConfirm();
        popup.PressCancel();
        ReachMainMenu();
        const std::string answer = accept ? "true" : "false";
        // The order matters: the choice reaches the social services, then the popup closes, and
        // the record is written last. The extra presses add no entries.
        EXPECT_EQ(ConsentCalls(),
                  (std::vector<std::string>{
                      "privacy.Enter GenericPopupWithScroll", "social.SetTargetAdsDataCollection " + answer,
                      "privacy.ExitTop GenericPopupWithScroll", "consent.Record " + answer}));
        EXPECT_FALSE(popup.open);
        // The lists keep the answers of both passes, so the last element is the one given in this
        // pass.
        EXPECT_EQ(social.socialNetwork.consents.back(), accept);
        EXPECT_EQ(consent.recorded.back(), accept);
        EXPECT_EQ(seams.log.Count("analytics.RegisterEvents"), 1) << "one pass through the ads state";
    }
}

TEST_F(Consent, AnAnswerFromAnEarlierEntrysPopupIsIgnored) {
    SetSwitches({.gdpr = true});
    Start();
    ASSERT_TRUE(FramesUntil([&] { return SettledIn(typeid(GdprState)); }, 50));
    // This reference is used again after a second popup has been added, so the fake's container
    // must keep its elements in place when it grows.
    auto& stale = popups.LastScrollPopup();
    // The chain restarts before the player answers (a reconnect).
    PromoSystemLoadState::ResetPromoSystemLoadState();
    manager->TransitionTo<PromoSystemLoadState>();
    // The state's type alone is not enough, because the machine was settled in the consent state
    // before the restart too; the second popup shows that it was entered anew.
    ASSERT_TRUE(
        FramesUntil([&] { return SettledIn(typeid(GdprState)) && popups.scrollPopups.size() == 2; }, 50));
    // The old popup's button still works, but its answer is neither recorded nor moves the machine
    // on.
    stale.PressConfirm();
    Frames(5);
    EXPECT_TRUE(consent.recorded.empty());
    EXPECT_TRUE(SettledIn(typeid(GdprState)));
    popups.LastScrollPopup().PressCancel();
    ReachMainMenu();
    // Exactly one answer is recorded, the one from the new popup.
    EXPECT_EQ(consent.recorded, std::vector<bool>{false});
}

}  // namespace
}  // namespace LoadChainTest
