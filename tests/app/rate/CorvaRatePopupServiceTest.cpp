/*
 * Drives the rate prompt service from match end to store review, using fakes for the profile,
 * storage, settings requests, store client and browser. The fixture writes rule tables, makes a
 * service and publishes match-ended events; the service reacts by changing the rate popup part of
 * the global SaveData, which the tests read and also set by hand. CanShowRatePopup answers whether
 * a prompt is due, and ShowRatePopup then counts the try and opens the pre-review popup or goes to
 * the review. The counts live in SaveData and outlast a service, while the one-prompt-per-run mark
 * belongs to the service object, so tests stand in for a restart by destroying it and making
 * another.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RecordsFakes.h"
#include "TablesFixture.h"
#include "app/rate/CorvaRatePopupService.h"
#include "app/rate/PreReviewPopupController.h"
#include "core/config/ConfigurationService.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserData.h"
#include "core/persistence/UserService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "match/driver/MatchSeams.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/store/FakeStoreReview.h"
#include "platform/util/Browser.h"
#include "services/SaveData.h"
#include "services/UserProfileData.h"
#include "support/GameWindowHarness.h"
#include "support/LogCapture.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/GenericPopupSkin.h"
#include "windowscore/Window.h"

namespace {

using Corvalis::Services::SaveData;
using Corvalis::UI::GenericPopup;
using Corvalis::UI::Window;
using Orvex::Corvalis::RatePopup::CorvaRatePopupService;
using Orvex::Corvalis::RatePopup::PreReviewPopupController;

class FakeProfiles final : public Corvalis::Match::IPlayerProfileManager {
public:
    // Returns a reference to the public member, so a total that a test sets later is what the
    // service reads at its next check.
    Corvalis::Services::LocalPlayerProfileData& PlayerProfile() override { return profile; }
    Corvalis::Services::LocalPlayerProfileData profile;
};

// Rules that let a test walk the counts in a few matches: eligible after 3
// matches, 2 more to show, 4 more to retry, no limit per version, no
// session time, no pre-review popup.
constexpr const char* ShortRules =
    R"([{"id": 0, "featureEnabled": true, "preReviewPopupEnabled": false, "maximumTriesPerVersion": 0,
         "minimumMatchCountToBeEligible": 3, "minimumMatchCountToShow": 2, "minimumMatchCountToRetry": 4,
         "minimumSessionTimeInSeconds": 0}])";

// A signed-in player with a saved record over the bundled tables (row 0:
// eligible after 5 matches, 8 to show, 15 to retry, 2 tries per version,
// 180 s, pre-review popup on), application version "2.0.0", the scriptable
// store review, the game's window manager and a recording browser.
class RatePrompt : public TablesTest::TablesTest {
protected:
    // Most of the fakes are handed over as raw pointers to fixture members, so the global services
    // depend on this object until TearDown takes them back. The store client is different: the
    // factory lambda holds its own shared_ptr copy, and every client it gives out is the same
    // object, which is why launch counts add up over several services.
    RatePrompt() {
        Frames(1);
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        auto user = std::make_shared<Orvex::User::UserData>();
        user->UserId = "user-1";
        Orvex::User::UserService::SetUserData(user);
        SaveData::UserSettingsData().SetRequests(&settingsRequests);
        Platform::Application::SetVersion("2.0.0");
        Platform::StoreReview::SetClientFactory([store = store] { return store; });
        Platform::Browser::SetCurrent(&browser);
        ui.RegisterEntries();
        ui.Initialize();
    }
    // Runs before the fixture's members are destroyed, so no global service is left pointing at a
    // dead browser, request fake or storage. The cached SaveData is cleared too, because it is
    // shared by the whole process and would carry counts and tries into the next test.
    void TearDown() override {
        Platform::Browser::SetCurrent(nullptr);
        Platform::StoreReview::SetClientFactory(nullptr);
        SaveData::UserSettingsData().SetRequests(nullptr);
        SaveData::Instance().ClearCachedInfo();
        Orvex::User::UserService::SetImplementation(nullptr);
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
        TablesTest::TearDown();
    }

    // A new run's service, initialised once.
    CorvaRatePopupService* MakeService() {
        // Construct comes before Initialize so that the service has its profile source when it
        // starts listening for match ends.
        auto* service =
            Platform::GameObject::Create("CorvaRatePopupService")->AddComponent<CorvaRatePopupService>();
        service->Construct(&profiles);
        service->Initialize();
        return service;
    }
    // Call this before MakeService or a further Initialize, since the rules are taken over there.
    // Without clearing the cache, the table read earlier could still be served in place of the
    // text just written.
    void UseRules(const std::string& text) {
        Write("table_RatePopUpParameters.json", text);
        Orvex::Configuration::ConfigurationService::ClearEntireCache();
    }
    // A match ends; the profile counts it afterwards, as the backend does.
    void EndMatch(bool won) {
        // The event goes out while the profile still has the old total. In a fresh test the first
        // match is published at total 0 and only then becomes 1, so a handler that reads the total
        // sees one match less than a check made after this method.
        Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Match::Ended(won));
        profiles.profile.SetTotalMatches(profiles.profile.TotalMatches() + 1);
    }
    static std::int32_t Required() { return SaveData::RatePopupData().RequiredMatchesToTrigger(); }
    static std::int32_t Tries() { return SaveData::RatePopupData().NumberOfTriesInVersion(); }
    // Gives null when no generic popup exists, which tests use to show that the prompt skipped the
    // popup.
    GenericPopup* OpenPopup() { return ui.Manager().GetInstanceFromType<GenericPopup>(); }

    Orvex::Persistence::VolatilePersistenceService storage;
    RecordsTest::FakeSettingsRequests settingsRequests;
    std::shared_ptr<Platform::FakeStoreReviewClient> store =
        std::make_shared<Platform::FakeStoreReviewClient>();
    Platform::RecordingBrowser browser;
    FakeProfiles profiles;
    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
};

// Each row that expects false breaks just one condition of the first row, so a failure names the
// condition at fault. One service runs through all rows, so every pass sets all the state it
// relies on.
TEST_F(RatePrompt, ConditionsTable) {
    struct Case {
        const char* name;
        std::uint32_t totalMatches;
        std::int32_t required;
        bool enoughSessionTime;
        bool won;
        std::int32_t tries;
        std::int32_t maximumTries;
        bool enabled;
        bool expected;
    };
    const Case cases[] = {
        {"every condition met", 5, 0, true, true, 1, 2, true, true},
        {"feature off", 5, 0, true, true, 1, 2, false, false},
        {"a loss with every count reached", 9, 0, true, false, 0, 2, true, false},
        {"too little session time", 5, 0, false, true, 0, 2, true, false},
        {"the version's tries used", 5, 0, true, true, 2, 2, true, false},
        {"no limit per version", 5, 0, true, true, 99, 0, true, true},
        {"not yet eligible", 4, 0, true, true, 0, 2, true, false},
        {"matches still required", 5, 1, true, true, 0, 2, true, false},
    };
    CorvaRatePopupService* service = MakeService();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The feature is switched on before the match ends so that the result gets recorded. The
        // loss row follows the feature-off row, and with the feature still off it could keep the
        // win from before.
        service->ratePopupEnabled = true;
        EndMatch(c.won);
        // EndMatch adds one to the total and may move the required count, so both are overwritten
        // after it and not before.
        profiles.profile.SetTotalMatches(c.totalMatches);
        SaveData::RatePopupData().SetRequiredMatchesToTrigger(c.required);
        SaveData::RatePopupData().SetNumberOfTriesInVersion("2.0.0", c.tries);
        service->minimumMatchCountToBeEligible = 5;
        service->maximumTriesPerVersion = c.maximumTries;
        // A minimum of 0 is met at once, and 1000000 seconds is far beyond what the test runs, so
        // no frames need to pass to choose either outcome.
        service->minimumSessionTimeInSeconds = c.enoughSessionTime ? 0 : 1000000;
        service->ratePopupEnabled = c.enabled;
        EXPECT_EQ(service->PlayerWonLastMatch(), c.won);
        EXPECT_EQ(service->CanShowRatePopup(), c.expected);
    }
}

TEST_F(RatePrompt, TheBundledRulesWaitForTheSessionTimeOnScaledGameTime) {
    CorvaRatePopupService* service = MakeService();
    EXPECT_EQ(service->minimumSessionTimeInSeconds, 180);
    profiles.profile.SetTotalMatches(5);
    EndMatch(true);
    // Set after the match end, which may change the count itself. With a win, six matches, no
    // tries and nothing left to wait for, session time is the only condition still unmet.
    SaveData::RatePopupData().SetRequiredMatchesToTrigger(0);
    EXPECT_FALSE(service->HasEnoughSessionTime());
    EXPECT_FALSE(service->CanShowRatePopup());
    // At three times the speed, 60 s of frames are 180 s of game time.
    Platform::Time::SetTimeScale(3.0f);
    // 178 frames of a third of a second at triple speed make 178 s of game time, just short of
    // 180. The three frames below bring it to 181, which leaves a margin for rounding on both
    // sides.
    Frames(178, 1.0 / 3.0);
    EXPECT_FALSE(service->HasEnoughSessionTime());
    Frames(3, 1.0 / 3.0);
    EXPECT_TRUE(service->HasEnoughSessionTime());
    EXPECT_TRUE(service->CanShowRatePopup());
}

TEST_F(RatePrompt, MatchEndsWalkTheRequiredCountThroughItsThreePhases) {
    UseRules(ShortRules);
    CorvaRatePopupService* service = MakeService();
    // A start value of 7 differs from every count in the rules. The first match end turns it into
    // 2, which shows that the count is set to the to-show value and not lowered from what was
    // stored.
    SaveData::RatePopupData().SetRequiredMatchesToTrigger(7);
    std::vector<std::int32_t> required;
    std::vector<bool> canShow;
    auto play = [&](int matches) {
        for (int i = 0; i < matches; ++i) {
            EndMatch(true);
            required.push_back(Required());
            canShow.push_back(service->CanShowRatePopup());
        }
    };
    // Held at 2 while not eligible (the ended match counts: eligible with the
    // 3rd), then counted down.
    play(5);
    // Matches one to three leave the count at 2, the fourth lowers it to 1 and the fifth to 0.
    // Only then is a prompt due.
    EXPECT_EQ(required, (std::vector<std::int32_t>{2, 2, 2, 1, 0}));
    EXPECT_EQ(canShow, (std::vector<bool>{false, false, false, false, true}));

    // The retry count and the try are written inside this call, before any frame runs. The review
    // launch itself is looked for only after some frames have passed.
    service->ShowRatePopup();
    EXPECT_EQ(Required(), 4);
    EXPECT_EQ(Tries(), 1);
    EXPECT_FALSE(service->CanTriggerThisSession());
    Frames(5);
    EXPECT_EQ(store->LaunchCount(), 1);

    // Reset to the retry count, counted down, and held at 0.
    required.clear();
    canShow.clear();
    play(6);
    // Starting from the retry count of 4, four matches reach 0 and the last two must not push it
    // below. The prompt stays refused even at 0, because this service has already used its one
    // trigger.
    EXPECT_EQ(required, (std::vector<std::int32_t>{3, 2, 1, 0, 0, 0}));
    EXPECT_EQ(canShow, std::vector<bool>(6, false)) << "one prompt per run";
}

TEST_F(RatePrompt, ZeroToShowAsksAfterTheFirstWinOnceEligible) {
    UseRules(
        R"([{"id": 0, "featureEnabled": true, "preReviewPopupEnabled": false, "maximumTriesPerVersion": 1,
                  "minimumMatchCountToBeEligible": 2, "minimumMatchCountToShow": 0,
                  "minimumMatchCountToRetry": 3, "minimumSessionTimeInSeconds": 0}])");
    CorvaRatePopupService* service = MakeService();
    EndMatch(true);
    EXPECT_EQ(Required(), 0);
    EXPECT_FALSE(service->CanShowRatePopup()) << "one match is short of eligible";
    // The total is now 2, which is enough to be eligible, so only the lost match refuses the
    // prompt here. The win that follows is the third match.
    EndMatch(false);
    EXPECT_FALSE(service->CanShowRatePopup()) << "a loss";
    EndMatch(true);
    EXPECT_TRUE(service->CanShowRatePopup());
}

TEST_F(RatePrompt, ANewVersionRestartsTheTriesAndKeepsTheRequiredCount) {
    // The record is prepared before the service exists, since Initialize compares the stored
    // version with the application's. Here 1.9.0 meets 2.0.0, so the 2 tries fall to 0 while the 3
    // required matches stay.
    SaveData::RatePopupData().SetNumberOfTriesInVersion("1.9.0", 2);
    SaveData::RatePopupData().SetRequiredMatchesToTrigger(3);
    CorvaRatePopupService* service = MakeService();
    EXPECT_EQ(SaveData::RatePopupData().CurrentVersion(), "2.0.0");
    EXPECT_EQ(Tries(), 0);
    EXPECT_EQ(Required(), 3);

    SaveData::RatePopupData().SetNumberOfTriesInVersion("2.0.0", 1);
    service->Initialize();
    EXPECT_EQ(Tries(), 1) << "the same version keeps its tries";
}

TEST_F(RatePrompt, OnePromptPerRunUntilTheApplicationRestarts) {
    UseRules(ShortRules);
    CorvaRatePopupService* first = MakeService();
    // Ten matches are well past the 3 needed, so eligibility plays no part in what follows.
    profiles.profile.SetTotalMatches(10);
    EndMatch(true);
    SaveData::RatePopupData().SetRequiredMatchesToTrigger(0);
    ASSERT_TRUE(first->CanShowRatePopup());
    first->ShowRatePopup();
    // Showing the prompt set the count to 4. Putting it back to 0 leaves the per-run mark as the
    // only reason for the refusal below.
    SaveData::RatePopupData().SetRequiredMatchesToTrigger(0);
    EndMatch(true);
    EXPECT_FALSE(first->CanShowRatePopup());

    Platform::Object::Destroy(first->GetGameObject());
    // Destroy takes effect with the frame that follows, so the old service is gone before the next
    // one starts to listen.
    Frames(1);
    CorvaRatePopupService* next = MakeService();
    EndMatch(true);
    EXPECT_EQ(Required(), 0);
    EXPECT_TRUE(next->CanShowRatePopup());
}

TEST_F(RatePrompt, InitializeTwiceKeepsOneMatchEndSubscriptionAndTheFirstProfile) {
    UseRules(ShortRules);
    CorvaRatePopupService* service = MakeService();
    FakeProfiles newcomer;  // no match played: would hold the count at 2
    service->Construct(&newcomer);
    service->Initialize();
    service->Initialize();
    profiles.profile.SetTotalMatches(10);
    // One match end must take 3 to 2. If each Initialize added another subscription, the same
    // event would be counted more than once and the result would be lower.
    SaveData::RatePopupData().SetRequiredMatchesToTrigger(3);
    EndMatch(true);
    EXPECT_EQ(Required(), 2);
}

TEST_F(RatePrompt, AMissingRowZeroTurnsThePromptOffForThatLoad) {
    // The only row has id 1 and every minimum at 0, so a service that accepted any row would
    // prompt at once. The refusals below therefore come from the missing row 0.
    UseRules(
        R"([{"id": 1, "featureEnabled": true, "preReviewPopupEnabled": false, "maximumTriesPerVersion": 0,
                  "minimumMatchCountToBeEligible": 0, "minimumMatchCountToShow": 0,
                  "minimumMatchCountToRetry": 0, "minimumSessionTimeInSeconds": 0}])");
    SaveData::RatePopupData().SetRequiredMatchesToTrigger(3);
    // The capture starts before the service is made, because the warning is logged while
    // Initialize loads the rules.
    CorvaTest::LogCapture log;
    CorvaRatePopupService* service = MakeService();
    EXPECT_EQ(log.Texts(Platform::LogLevel::Warning),
              std::vector<std::string>{CorvaRatePopupService::MissingRowWarning});
    profiles.profile.SetTotalMatches(10);
    EndMatch(true);
    EXPECT_EQ(Required(), 3) << "a match end records nothing";
    EXPECT_FALSE(service->PlayerWonLastMatch());
    // With the count at 0 and ten matches played, the counts no longer stand in the way, and the
    // prompt must still be refused.
    SaveData::RatePopupData().SetRequiredMatchesToTrigger(0);
    EXPECT_FALSE(service->CanShowRatePopup());

    // The next load with the row turns it on again.
    UseRules(ShortRules);
    service->Initialize();
    EndMatch(true);
    EXPECT_TRUE(service->CanShowRatePopup());
    // The count is still one after two loads, so the load that found its row added no warning.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1u);
}

TEST_F(RatePrompt, ThePreReviewPopupConfirmedSendsTheSettingOnceAndOpensTheReview) {
    CorvaRatePopupService* service = MakeService();
    ASSERT_TRUE(service->preReviewPopupEnabled);
    // No match has been played or won, yet the popup opens: this call does not check
    // CanShowRatePopup, so callers must ask first.
    service->ShowRatePopup();
    ASSERT_TRUE(ui.PumpUntilIdle());
    GenericPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    const Corvalis::UI::GenericPopupSkin* skin = Corvalis::UI::GenericPopupSkin::PreReview();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(popup->title->GetText(), GenericPopup::GetLocalizedString(skin->TitleText));
    EXPECT_EQ(Tries(), 1) << "the trigger counts before anything shows";
    EXPECT_EQ(store->RequestCount(), 0);

    // Confirming does three things: it closes the popup, stores and sends the completed setting,
    // and starts the review, whose launch is seen some frames later.
    ASSERT_TRUE(ui.Click(popup->confirmButton.Get()));
    EXPECT_FALSE(Window::GenericPopup()->IsOpen());
    using Pairs = RecordsTest::FakeSettingsRequests::Pairs;
    EXPECT_EQ(settingsRequests.sent,
              (std::vector<Pairs>{{{PreReviewPopupController::CompletedSettingKey, "1"}}}));
    EXPECT_EQ(SaveData::UserSettingsData().GetUserSetting(PreReviewPopupController::CompletedSettingKey),
              "1");
    Frames(5);
    EXPECT_EQ(store->LaunchCount(), 1);

    // Confirmed once: the next run's prompt goes straight to the review.
    Platform::Object::Destroy(service->GetGameObject());
    Frames(1);
    CorvaRatePopupService* next = MakeService();
    next->ShowRatePopup();
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_EQ(OpenPopup(), nullptr);
    Frames(5);
    // The launch count covers both runs, since they share one store client. The confirmation is
    // read from the saved settings, so it outlives the destroyed service and is not sent a second
    // time.
    EXPECT_EQ(store->LaunchCount(), 2);
    EXPECT_EQ(settingsRequests.sent.size(), 1u);
}

TEST_F(RatePrompt, ACancelledPreReviewPopupOnlyClosesAndIsOfferedAgain) {
    CorvaRatePopupService* service = MakeService();
    service->ShowRatePopup();
    ASSERT_TRUE(ui.PumpUntilIdle());
    GenericPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(ui.Click(popup->cancelButton.Get()));
    EXPECT_FALSE(Window::GenericPopup()->IsOpen());
    Frames(5);
    // Cancelling neither asks the store for a review nor records a completed setting, which is why
    // the next run shows the popup again.
    EXPECT_EQ(store->RequestCount(), 0);
    EXPECT_TRUE(settingsRequests.sent.empty());
    EXPECT_EQ(Tries(), 1) << "a cancelled prompt still counts as a try";
    EXPECT_FALSE(service->CanTriggerThisSession());

    Platform::Object::Destroy(service->GetGameObject());
    Frames(1);
    MakeService()->ShowRatePopup();
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_NE(OpenPopup(), nullptr);
}

TEST_F(RatePrompt, AnUnreadableConfirmationCountsAsNotConfirmed) {
    // Confirming stores "1". Text such as "yes" must give a plain false and a warning, so that a
    // damaged setting leads to the popup being offered again.
    SaveData::UserSettingsData().SetUserSetting(PreReviewPopupController::CompletedSettingKey, "yes", false);
    CorvaTest::LogCapture log;
    EXPECT_FALSE(PreReviewPopupController().WasPreReviewPopupCompleted());
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1u);
    SaveData::UserSettingsData().SetUserSetting(PreReviewPopupController::CompletedSettingKey, "1", false);
    EXPECT_TRUE(PreReviewPopupController().WasPreReviewPopupCompleted());
}

TEST_F(RatePrompt, TheStorePageOpensThroughThePlatformWithTheApplicationId) {
    CorvaRatePopupService* service = MakeService();
    service->RegisterUserRated();
    EXPECT_EQ(browser.opened,
              std::vector<std::string>{"market://details?id=" + Platform::Application::Identifier()});
    // The market scheme is handled by the Android store app, and the address is built from the
    // application identifier.
    EXPECT_EQ(CorvaRatePopupService::RateURL(), "market://details?id=com.corva.game");
}

}  // namespace
