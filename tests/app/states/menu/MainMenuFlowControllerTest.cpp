/*
 * Runs the main menu's entry sequence against fakes and checks its order and its stopping points:
 * deletion warning, soft upgrade, tutorial, level-up, rate prompt, pending packs, pending cards,
 * and last the menu trigger for promotions. The fakes write into one shared log, and held windows
 * or views show which step waits for which. A started tutorial, a shown rate prompt or an error
 * cuts a pass short, and later passes show what is offered again. A second fixture adds a real
 * audio manager to check the menu music's fade-in.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "app/states/menu/MainMenuFlowController.h"
#include "core/audio/AudioManager.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/view/AudioEvents.h"
#include "match/view/AudioSampleList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

using Corvalis::States::GameWindow;
using Corvalis::States::MainMenuFlowController;
using Orvex::Audio::AudioSourcePoolType;

namespace {

// The flow over the seams' fakes, the wallet-view recorder and a player at
// level 7. Pending items: two silver packs and one pack card.
class MainMenuFlow : public MenuTest::MenuTest {
protected:
    // Hands the controller pointers to the fixture's own fakes, so a test can change a fake
    // between passes without constructing the flow again.
    MainMenuFlow() {
        profiles.profile.Level = 7;
        flow = MainMenuFlowController::Instance();
        Corvalis::States::MainMenuFlowServices services;
        services.LevelUpManager = &seams.levelUp;
        services.PlayerProfileManager = &profiles;
        services.AccountDeletion = &seams.accountDeletion;
        services.QbxViewContainer = &views;
        services.Windows = &seams.windows;
        services.Tutorials = &seams.tutorial;
        services.RatePrompt = &seams.rate;
        services.PromotionEvents = &seams.promotion;
        flow->Construct(services);
    }

    // The coins are there as a distractor: they are held in the wallet but are neither pack nor
    // card, so no view may be opened for them.
    void HoldPendingItems() {
        Hold({{"pack_tier1_silver", "amount", 2}, {"card_of_pack", "amount", 1}, {"coin", "amount", 50}});
    }
    // One pass of the entry sequence, run until its task completes.
    void Enter() {
        // A completed task does not mean every step ran: with a level-up window open the task ends
        // and the rest follows when that window closes. Errors inside the sequence are logged, so
        // the task still completes successfully.
        Platform::Task<void> pass = flow->DefaultFlowRoutine();
        ASSERT_TRUE(FramesUntil([&] { return pass.IsCompleted(); }, 100));
        EXPECT_TRUE(pass.IsCompletedSuccessfully());
    }
    [[nodiscard]] std::vector<std::string> Calls() const { return seams.log.entries; }

    // The recorder's text for one opened view: the kind of view, the item and its amount, as in
    // two silver packs.
    static constexpr const char* PacksOpened = "views.Open gacha:pack_tier1_silver=2";
    static constexpr const char* CardsOpened = "views.Open gacha_card:card_of_pack=1";

    MainMenuFlowController* flow = nullptr;
};

TEST_F(MainMenuFlow, PendingLevelUpWindowComesFirstThenPacksCardsAndTheMenuTrigger) {
    HoldPendingItems();
    seams.levelUp.animationPending = true;
    // Each opened view stays open until Release, so the packs and the cards can be seen waiting
    // for each other.
    views.hold = true;
    Enter();
    // The pass is already complete here, although only three steps have run.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"accountDeletion.ShowWarningIfScheduled", "tutorial.TryStartTutorial",
                                        "levelUp.TriggerAnimationIfAvailable 7"}));
    Frames(5);
    EXPECT_EQ(Calls().size(), 3u) << "nothing follows while the level-up window is open";

    // The rest of the sequence starts inside this call; the packs are requested before another
    // frame runs.
    seams.levelUp.CloseLevelUpWindow();
    EXPECT_EQ(seams.log.entries.back(), PacksOpened);
    Frames(2);
    EXPECT_FALSE(seams.log.Contains(CardsOpened)) << "the cards wait for the packs' views";
    // Closes the packs' views. The flow needs one more frame to carry on with the cards.
    views.Release();
    Frames(1);
    EXPECT_EQ(seams.log.entries.back(), CardsOpened);
    EXPECT_TRUE(seams.promotion.menuEnters.empty());
    views.Release();
    Frames(1);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"accountDeletion.ShowWarningIfScheduled", "tutorial.TryStartTutorial",
                                        "levelUp.TriggerAnimationIfAvailable 7", "rate.CanShowRatePopup",
                                        PacksOpened, CardsOpened, "promotion.OnMenuStateEnter MAIN_MENU"}));
}

TEST_F(MainMenuFlow, ShownRatePromptEndsThePassAndTheNextEntryOffersThePendingItems) {
    HoldPendingItems();
    // A prompt that may be shown ends the pass, so packs, cards and the menu trigger are all left
    // for the next entry.
    seams.rate.canShow = true;
    Enter();
    EXPECT_EQ(seams.rate.shows, 1);
    EXPECT_FALSE(seams.log.Contains(PacksOpened));
    EXPECT_TRUE(seams.promotion.menuEnters.empty());

    seams.rate.canShow = false;
    seams.log.Clear();
    Enter();
    EXPECT_EQ(seams.rate.shows, 1);
    // The items were not lost with the first pass: both are offered now, packs before cards.
    EXPECT_EQ(seams.log.WithPrefix("views.Open"), (std::vector<std::string>{PacksOpened, CardsOpened}));
    EXPECT_EQ(seams.promotion.menuEnters, std::vector<std::string>{"MAIN_MENU"});
}

TEST_F(MainMenuFlow, ScheduledDeletionPopupClosesBeforeTheSoftUpgradeAndIsOfferedOnlyOnce) {
    // An incentive version of 1.5.0 above the installed 1.4.2 is what makes the soft upgrade due.
    Incentivize("1.5.0");
    Platform::Application::SetVersion("1.4.2");
    seams.accountDeletion.scheduled = true;
    seams.accountDeletion.autoClose = true;  // the warning shown: its window is open
    seams.windows.Open(GameWindow::AccountDeletionPopup);

    // Started by hand instead of through Enter, because this pass has to stay unfinished while its
    // popups are open.
    Platform::Task<void> pass = flow->DefaultFlowRoutine();
    Frames(5);
    EXPECT_EQ(seams.accountDeletion.calls, 1);
    EXPECT_EQ(seams.windows.softUpgradeShows, 0) << "the deletion popup is still open";
    seams.windows.Close(GameWindow::AccountDeletionPopup);
    Frames(1);
    EXPECT_EQ(seams.windows.softUpgradeShows, 1);
    EXPECT_EQ(seams.tutorial.calls, 0) << "the soft upgrade's popup is still open";
    seams.windows.CloseSoftUpgradePopup();
    ASSERT_TRUE(FramesUntil([&] { return pass.IsCompleted(); }, 5));
    EXPECT_EQ(seams.tutorial.calls, 1);
    EXPECT_FALSE(flow->CanShowDeletionWarning());

    // The same popup is open again, yet the second pass neither offers the warning nor waits for
    // this window.
    seams.windows.Open(GameWindow::AccountDeletionPopup);
    Enter();
    EXPECT_EQ(seams.accountDeletion.calls, 1) << "offered at the first entry only";
    EXPECT_EQ(seams.windows.softUpgradeShows, 1);
    EXPECT_EQ(seams.tutorial.calls, 2);
}

// With only coins held there is nothing to open, but the pass still runs to its end and fires the
// menu trigger.
TEST_F(MainMenuFlow, NoPendingPacksOrCardsLeaveTheViewContainerUnasked) {
    Hold({{"coin", "amount", 50}});
    Enter();
    EXPECT_TRUE(seams.log.WithPrefix("views.").empty());
    EXPECT_EQ(seams.promotion.menuEnters, std::vector<std::string>{"MAIN_MENU"});
}

// A started tutorial ends the pass before the level-up step, and the pending animation is kept:
// the next entry without a tutorial triggers it with the player's level, 7.
TEST_F(MainMenuFlow, StartedTutorialReplacesTheLevelUpStepUntilALaterEntry) {
    HoldPendingItems();
    seams.levelUp.animationPending = true;
    seams.tutorial.startsTutorial = true;
    Enter();
    Frames(3);
    EXPECT_TRUE(seams.levelUp.levels.empty());
    EXPECT_FALSE(seams.log.Contains("rate.CanShowRatePopup"));
    EXPECT_TRUE(seams.log.WithPrefix("views.").empty());
    EXPECT_TRUE(seams.promotion.menuEnters.empty());

    seams.tutorial.startsTutorial = false;
    Enter();
    EXPECT_EQ(seams.levelUp.levels, std::vector<std::uint32_t>{7});
    EXPECT_TRUE(seams.levelUp.WindowOpen());
}

TEST_F(MainMenuFlow, FinishedPackOpeningTriesATutorialWhileTheFlowLives) {
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Gacha::PackOpenFinished{});
    EXPECT_EQ(seams.tutorial.calls, 1);
    // The frame that follows lets the destruction take effect. After it the same event must no
    // longer reach the tutorial starter, so the count stays at 1.
    Platform::Object::Destroy(flow->GetGameObject());
    Frames(1);
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Gacha::PackOpenFinished{});
    EXPECT_EQ(seams.tutorial.calls, 1);
}

TEST_F(MainMenuFlow, ErrorInsideTheSequenceIsLoggedAndEndsThePass) {
    const std::string failure = MainMenuFlowController::FailureText;
    // The cases build on one another and must keep their order: each one repairs the previous
    // failure and breaks a later step, so the pass gets further every time.
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::string logged;
    } cases[] = {
        {"account deletion", [&] { seams.accountDeletion.fail = true; }, failure + "account deletion failed"},
        {"installed version",
         [&] {
             seams.accountDeletion.fail = false;
             Incentivize("1.5.0");
             Platform::Application::SetVersion("1.x");
         },
         failure + "The version part \"x\" of \"1.x\" is not a decimal integer."},
        {"wallet after the level-up",
         [&] {
             // Equal to the incentive version, so no soft upgrade popup stops the pass and it
             // reaches the wallet, which has no implementation any more.
             Platform::Application::SetVersion("1.5.0");
             Orvex::Qbx::Wallet::SetImplementation(nullptr);
         },
         failure + "Orvex::Qbx::Wallet.Implementation is not set."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        c.arrange();
        // Also checks that the error does not escape: Enter expects the task to complete
        // successfully.
        Enter();
        const std::vector<std::string> errors = log.Texts(Platform::LogLevel::Error);
        EXPECT_EQ(errors, std::vector<std::string>{c.logged});
        EXPECT_TRUE(seams.promotion.menuEnters.empty());
    }
    EXPECT_EQ(seams.tutorial.calls, 1) << "only the last pass reached the tutorial step";
}

// The menu music over the bundled sound samples.
class MenuMusic : public MainMenuFlow {
protected:
    // The sample list's type must be registered and the data folder added before the list can be
    // loaded. Its dictionary then gives the audio manager the bundled samples.
    MenuMusic() {
        Corvalis::Match::AudioSampleList::RegisterResourceType();
        Platform::Resources::AddDataFolder(std::string(CORVA_CONTENT_DIR) + "/Resources");
        auto* list = Platform::Resources::Load<Corvalis::Match::AudioSampleList>(
            Corvalis::Match::AudioSampleList::ResourceName);
        Orvex::Audio::AudioManagerSettings settings;
        settings.musicSources = Orvex::Audio::AudioSourcePool(AudioSourcePoolType::Music, 2);
        settings.soundEffectSources = Orvex::Audio::AudioSourcePool(AudioSourcePoolType::SoundEffect, 2);
        settings.sampleDictionary = list->Dictionary();
        audio = Platform::GameObject::Create("Audio")->AddComponent<Orvex::Audio::AudioManager>(
            std::move(settings));
    }
    // Reads the volume of the whole music pool, which is what the fade changes, not that of a
    // single event.
    [[nodiscard]] float MusicVolume() const { return audio->Pool(AudioSourcePoolType::Music)->Volume(); }

    Orvex::Audio::AudioManager* audio = nullptr;
};

TEST_F(MenuMusic, StartsSilentFadesInOverOneSecondAndIsNotRestartedWhilePlaying) {
    flow->UpdateAudioEvents();
    Orvex::Audio::AudioEvent* intro = Corvalis::Match::AudioEvents::MenuIntroEvent();
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->IsPlaying());
    EXPECT_EQ(intro->VolumeModifier, 0);
    // Only the range is checked, so the test does not depend on where in the track playback
    // begins.
    EXPECT_GE(intro->NormalizedPlaybackPosition, 0);
    EXPECT_LE(intro->NormalizedPlaybackPosition, 1);
    EXPECT_EQ(MusicVolume(), 0);
    EXPECT_TRUE(audio->IsFading(AudioSourcePoolType::Music));
    // At 0.02 s a frame this is halfway through the fade, so the volume should be near 0.5; the
    // wide bounds leave room for the curve and for frame rounding.
    Frames(25);  // 0.5 s
    EXPECT_GT(MusicVolume(), 0.3f);
    EXPECT_LT(MusicVolume(), 0.7f);
    // Makes 55 frames or 1.1 s in all, just past the end of the one-second fade.
    Frames(30);
    EXPECT_EQ(MusicVolume(), 1);
    EXPECT_FALSE(audio->IsFading(AudioSourcePoolType::Music));

    // Back at the main menu: the pass's music step changes nothing.
    Enter();
    // A restart would have set the volume back to 0 and begun a new fade.
    EXPECT_EQ(MusicVolume(), 1);
    EXPECT_FALSE(audio->IsFading(AudioSourcePoolType::Music));
    EXPECT_TRUE(intro->IsPlaying());
}

}  // namespace
