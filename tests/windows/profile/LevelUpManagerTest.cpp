/*
 * Drives the level-up flow from server data to the closed window. A profile update publishes XP
 * and level events and sets a saved pending flag, a trigger uses up that flag and opens the
 * window, and collecting hands stored rewards to the wallet before the window goes away. Upgrade
 * answers feed the reward set separately from the profile updates that feed the events and the
 * flag. Time passes by pumped frames, so delays are checked as frame counts. Tests that need a
 * window must set the flag first, because a trigger without it opens nothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "core/events/EventDispatcher.h"
#include "net/backend/VorlinkComm.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Time.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "windows/profile/LevelUpWindow.h"
#include "windowscore/Window.h"

namespace ProfileTest {
namespace {

using Corvalis::Services::SaveData;
using Corvalis::UI::LevelUpDisplay;
using Corvalis::UI::LevelUpRewardDisplay;
using Corvalis::UI::LevelUpWindow;
using Corvalis::UI::Window;

// The XP and level events and the saved flag, with the card reveal and
// collect timings of the level-up window.
class LevelUp : public ProfileAndLevelUp {
protected:
    // The base set-up has to run first because it supplies levelUps. The handlers capture this
    // fixture by pointer, so their handles are kept in a member and released in TearDown.
    void SetUp() override {
        ProfileAndLevelUp::SetUp();
        levelUps->Initialize();
        subscriptions.push_back(
            Orvex::Core::GlobalEventDispatcher::Subscribe<Events::PlayerProfile::OnXpGainedEvent>(
                [this](const Events::PlayerProfile::OnXpGainedEvent& event) {
                    xpEvents.push_back(event.DeltaXp);
                }));
        subscriptions.push_back(
            Orvex::Core::GlobalEventDispatcher::Subscribe<Events::PlayerProfile::OnLevelUpEvent>(
                [this](const Events::PlayerProfile::OnLevelUpEvent& event) {
                    levelEvents.push_back(event.FinalLevel);
                }));
        // This event is keyed by a string and its arguments are ignored; the tests need just how
        // often it was raised. They read the count right after a collect, with no frame in
        // between.
        subscriptions.push_back(Orvex::Core::EventDispatcher<>::GlobalInstance().Subscribe(
            "currency_updater",
            [this](const std::string&, const Orvex::Core::ObjectArray&) { ++currencyUpdates; }));
    }
    void TearDown() override {
        // Released before the base fixture comes down, so that no handler holding this fixture's
        // pointer is still registered while the services stop.
        subscriptions.clear();
        ProfileAndLevelUp::TearDown();
    }

    // The flag is reached through static save data and not through this fixture, so a test with
    // several cases has to reset it between them.
    static bool Pending() { return SaveData::LevelUpData().IsPendingLevelUpAnimation(); }
    static void SetPending(bool on) { SaveData::LevelUpData().SetPendingLevelUpAnimation(on); }

    // Triggers with a pending level-up and pumps until the window is open.
    LevelUpWindow* OpenWindow(std::uint32_t level, std::function<void()> onClose = nullptr) {
        // Without the flag the trigger would call onClose at once and open nothing, and the wait
        // below would fail.
        SetPending(true);
        levelUps->TriggerAnimationIfAvailable(level, std::move(onClose));
        // A fatal ASSERT needs a function returning void, so a window that fails to open is
        // reported here and returned as null. Callers check the result before using it.
        EXPECT_TRUE(Frames([this] { return Open<LevelUpWindow>() != nullptr; }));
        return Open<LevelUpWindow>();
    }
    // Gives the live reward cards in the order of the container's children, which the timing test
    // relies on as the order of play. The window must not be null.
    static std::vector<LevelUpRewardDisplay*> Cards(LevelUpWindow* window) {
        std::vector<LevelUpRewardDisplay*> cards;
        for (Platform::GameObject* child : window->levelUpDisplay->container->Children())
            if (auto* card = child->GetComponent<LevelUpRewardDisplay>(); card != nullptr && child->IsAlive())
                cards.push_back(card);
        return cards;
    }
    // Gives a count of triggers fired, not an animation state, so a caller polling each frame
    // looks for the first value above zero.
    static int Played(LevelUpRewardDisplay* card) {
        return card->rewardCardAnimator->Animator()->TriggerCount(Platform::Animator::StringToHash("Play"));
    }
    static int ShowButtons(LevelUpWindow* window) {
        return window->levelUpDisplay->animator->TriggerCount(Platform::Animator::StringToHash("ShowButton"));
    }

    // A success answer of a product upgrade whose progression carries a
    // level gain to `level` and these wallet payloads.
    static user::UpgradeProductResponse Upgrade(std::uint32_t level,
                                                const std::vector<std::string>& payloads) {
        // The level and its delta sit in different namespaces: for level 4 the update says
        // "progression level 4" and "progression_delta level 1", the pair that marks a level gain.
        user::UserProgressionUpdate progression;
        *progression.mutable_user_profile_update() =
            Profile({Number("progression", "level", level), Number("progression_delta", "level", 1)});
        // Rewards keep the order of the payloads, which the wallet test checks. An empty list
        // gives a valid progression without rewards.
        for (const std::string& payload : payloads) progression.add_rewards()->set_qbx_opaque_data(payload);
        user::UpgradeProductResponse response;
        // The progression travels as serialized bytes inside the success message, so the receiver
        // has to parse it a second time to find the rewards.
        response.mutable_success()->set_user_progression(progression.SerializeAsString());
        return response;
    }
    // Sends an upgrade whose answer is `answer`, with `context` stored for
    // its reply; gives the reply id once the answer has been received.
    Orvex::Net::MessageId SendUpgrade(const user::UpgradeProductResponse& answer,
                                      const std::string& context) {
        // The answer is registered before the request goes out, so that the backend has it ready
        // when the request arrives.
        backend->AnswerWith<user::UpgradeProductRequest>(answer);
        Orvex::Net::MessageId replyId = 0;
        auto reply = comm->SendRequestWithReplyIdAsync<user::UpgradeProductResponse>(
            Orvex::Net::Object::Make(user::UpgradeProductRequest()), replyId);
        // The context can be stored only now, as the reply id is filled in by the send. It must
        // also be in place before the pump below lets the answer arrive.
        comm->AddMessageContext(replyId, std::string(context));
        EXPECT_TRUE(Pump([&] { return reply.IsCompleted(); }));
        // A predicate that stays false makes Frames run its full count. The two extra frames leave
        // room for work that follows the reply's completion.
        Frames([] { return false; }, 2);
        return replyId;
    }

    // Holds the gain carried by each XP event, while levelEvents holds the level reached and not
    // the number of levels gained.
    std::vector<std::uint32_t> xpEvents;
    std::vector<std::uint32_t> levelEvents;
    int currencyUpdates = 0;
    std::vector<Platform::Subscription> subscriptions;
};

// Runs one table of updates through the same manager. A delta decides whether something happened
// and the progression value tells the level reached, so a delta of 1 with level 7 publishes 7.
// Level 3 without a level delta publishes no level at all.
TEST_F(LevelUp, ProfileUpdatesPublishXpAndLevelAndSetTheSavedFlag) {
    struct Case {
        const char* name;
        std::vector<user::KV> fields;
        std::vector<std::uint32_t> xp;
        std::vector<std::uint32_t> levels;
        bool pending;
    };
    const std::vector<Case> cases = {
        {"xp only",
         {Number("progression_delta", "xp", 40), Number("progression", "level", 3)},
         {40},
         {},
         false},
        {"level only",
         {Number("progression_delta", "level", 1), Number("progression", "level", 7)},
         {},
         {7},
         true},
        {"a level gain without the progression namespace: the flag only",
         {Number("progression_delta", "level", 1)},
         {},
         {},
         true},
        {"no deltas", {Number("progression", "xp", 10)}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one manager and one save record, so a flag left by "level only" would
        // otherwise carry over into the cases after it.
        SetPending(false);
        xpEvents.clear();
        levelEvents.clear();
        PublishProfile(Profile(c.fields));
        EXPECT_EQ(xpEvents, c.xp);
        EXPECT_EQ(levelEvents, c.levels);
        EXPECT_EQ(Pending(), c.pending);
        // A second SaveData loaded from storage shows that the flag was written out and not just
        // changed in memory.
        SaveData reloaded;
        reloaded.Load();
        EXPECT_EQ(reloaded.levelUpData.isPendingLevelUpAnimation, c.pending) << "saved with the record";
    }
}

TEST_F(LevelUp, ATriggerWithNothingPendingCallsBackAtOnceAndTwiceOpensOneWindow) {
    int closed = 0;
    levelUps->TriggerAnimationIfAvailable(4, [&] { ++closed; });
    // A null callback has to be accepted on the path that calls back at once.
    levelUps->TriggerAnimationIfAvailable(4, nullptr);
    EXPECT_EQ(closed, 1);
    Frames([] { return false; }, 5);
    EXPECT_EQ(Open<LevelUpWindow>(), nullptr);

    int firstClosed = 0;
    int secondClosed = 0;
    SetPending(true);
    levelUps->TriggerAnimationIfAvailable(4, [&] { ++firstClosed; });
    EXPECT_FALSE(Pending()) << "cleared before anything is shown";
    // Comes while the first window is still opening. What prevents a second window is the cleared
    // flag, not a check for an open one, so this callback runs at once.
    levelUps->TriggerAnimationIfAvailable(4, [&] { ++secondClosed; });
    EXPECT_EQ(secondClosed, 1) << "the flag was already cleared";
    ASSERT_TRUE(Frames([this] { return Open<LevelUpWindow>() != nullptr; }));
    LevelUpWindow* window = Open<LevelUpWindow>();
    EXPECT_EQ(ui.Manager().GetActiveTypesOnLayer(Layers::WindowOverlay).size(), 1u);
    EXPECT_EQ(firstClosed, 0) << "waits for the window to close";

    // Collecting plays the exit, whose end closes the window.
    ASSERT_TRUE(
        Frames([&] { return window->levelUpDisplay->collectRewardButton->GetGameObject()->ActiveSelf(); }));
    // The button becomes active after the window's delay, so the test waits for it before
    // clicking. The callback is due when the exit has finished, hence another wait.
    ASSERT_TRUE(ui.Click(window->levelUpDisplay->collectRewardButton.Get()));
    ASSERT_TRUE(Frames([&] { return firstClosed == 1; }));
    EXPECT_EQ(Open<LevelUpWindow>(), nullptr);
    EXPECT_EQ(secondClosed, 1);
}

TEST_F(LevelUp, CardsPlayOneSecondApartAndTheButtonShowsAfterTheirDelays) {
    LevelUpWindow* window = OpenWindow(15);  // level 15: coin, gem, pack
    ASSERT_NE(window, nullptr);
    const std::vector<LevelUpRewardDisplay*> cards = Cards(window);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(window->levelUpDisplay->levelText->GetText(), "15");
    // Frames are counted from the moment OpenWindow returns, which is the frame the window is
    // first seen open.
    const std::int64_t start = Platform::Time::FrameCount();
    std::vector<std::int64_t> played(3, -1);
    std::int64_t shown = -1;
    // Notes the first frame in which each card has played and the button has shown, with -1 for
    // not yet. The limit of 1000 frames is 20 s, well past the 6 s expected, so a late button
    // gives a wrong number and not a timeout.
    ASSERT_TRUE(Frames(
        [&] {
            const std::int64_t now = Platform::Time::FrameCount() - start;
            for (std::size_t i = 0; i < cards.size(); ++i)
                if (played[i] < 0 && Played(cards[i]) > 0) played[i] = now;
            if (shown < 0 && ShowButtons(window) > 0) shown = now;
            return shown >= 0;
        },
        1000));
    // Waits started with the window, each ending in the first frame within
    // 1e-6 s of its end: 1, 2 and 3 s, then the button's 3 s after the
    // three cards' seconds, in frames of 20 ms.
    EXPECT_EQ(played, (std::vector<std::int64_t>{50, 100, 150}));
    EXPECT_EQ(shown, 300);
}

TEST_F(LevelUp, WithoutCardsTheButtonShowsAfterThreeSecondsAndALevelBeyondTheTableShowsTheLastRow) {
    // Level 1 has no reward: no cards.
    LevelUpWindow* window = OpenWindow(1);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Cards(window).empty());
    const std::int64_t start = Platform::Time::FrameCount();
    ASSERT_TRUE(Frames([&] { return ShowButtons(window) > 0; }));
    EXPECT_EQ(Platform::Time::FrameCount() - start, 150) << "3 s in frames of 20 ms";
    // Calls the handler directly. The old window must be gone before the next OpenWindow, which
    // would otherwise find it still open and return it.
    window->levelUpDisplay->HandleButtonClick();
    ASSERT_TRUE(Frames([this] { return Open<LevelUpWindow>() == nullptr; }));

    // Level 500 takes its rewards from the row of level 30, but the text still shows the level
    // that was asked for.
    window = OpenWindow(500);
    ASSERT_NE(window, nullptr);
    std::vector<std::string> shown;
    for (LevelUpRewardDisplay* card : Cards(window)) shown.push_back(card->RewardCardData().ProductName);
    std::vector<std::string> expected;
    for (const auto& card : Orvex::Corvalis::RewardCard::RewardCardProvider::GetRewardsForLevel(30))
        expected.push_back(card.ProductName);
    EXPECT_EQ(shown, expected);
    // Keeps the comparison above from passing on two empty lists.
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(window->levelUpDisplay->levelText->GetText(), "500");
}

TEST_F(LevelUp, ALevelWithoutAProgressionRowOpensTheWindowWithoutCards) {
    LevelUpWindow* window = OpenWindow(0);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Cards(window).empty());
    // The flag is used up even though there was no row and no card to show.
    EXPECT_FALSE(Pending());
}

TEST_F(LevelUp, BackDoesNothingUntilTheCollectButtonShowsThenCollects) {
    LevelUpWindow* window = OpenWindow(1);
    ASSERT_NE(window, nullptr);
    // The press counts as handled although it changes nothing, so success here does not mean that
    // something was collected.
    ASSERT_TRUE(ui.PressBack());
    Frames([] { return false; }, 5);
    EXPECT_EQ(Open<LevelUpWindow>(), window) << "the back key never closes it directly";
    EXPECT_EQ(currencyUpdates, 0);
    ASSERT_TRUE(
        Frames([&] { return window->levelUpDisplay->collectRewardButton->GetGameObject()->ActiveSelf(); }));
    ASSERT_TRUE(ui.PressBack());
    // Counted before another frame runs: collecting happens within the key press, while the window
    // closes later, after its exit.
    EXPECT_EQ(currencyUpdates, 1) << "the back key collects as a click does";
    ASSERT_TRUE(Frames([this] { return Open<LevelUpWindow>() == nullptr; }));
}

TEST_F(LevelUp, RewardsFromAnUpgradeAnswerGoToTheWalletInOrderOnCollectOnce) {
    const Orvex::Net::MessageId replyId =
        SendUpgrade(Upgrade(4, {"reward-one", "reward-two"}), "profile screen");
    // Zero is the value the id starts with, so it would mean that the send assigned none.
    ASSERT_NE(replyId, 0u);
    ASSERT_TRUE(levelUps->LevelUpNetworkManager().PendingRewards().has_value());
    EXPECT_EQ(levelEvents, (std::vector<std::uint32_t>{})) << "the listener publishes nothing itself";

    // This answer reports a level gain but has no payloads, so it must not replace or clear the
    // set still waiting.
    SendUpgrade(Upgrade(5, {}), "other");
    ASSERT_TRUE(levelUps->LevelUpNetworkManager().PendingRewards().has_value());
    EXPECT_EQ(levelUps->LevelUpNetworkManager().PendingRewards()->MessageId, replyId)
        << "an answer without rewards keeps the earlier set";

    LevelUpWindow* window = OpenWindow(4);
    ASSERT_NE(window, nullptr);
    // Drops anything recorded before the collect, so that the counts below belong to the click
    // alone.
    recordingWallet.received.clear();
    window->levelUpDisplay->HandleButtonClick();
    ASSERT_EQ(recordingWallet.received.size(), 2u);
    EXPECT_EQ(recordingWallet.received[0].Bytes, "reward-one");
    EXPECT_EQ(recordingWallet.received[1].Bytes, "reward-two");
    for (const auto& received : recordingWallet.received) {
        EXPECT_EQ(received.MessageId, replyId);
        EXPECT_EQ(received.Context, std::optional<std::string>("profile screen"));
    }
    EXPECT_EQ(currencyUpdates, 1);
    // No frame has run since the first collect, so the window is still there. The reward set is
    // already used up, yet the currency update is raised again.
    window->levelUpDisplay->HandleButtonClick();
    EXPECT_EQ(recordingWallet.received.size(), 2u) << "a second collect sends nothing";
    EXPECT_EQ(currencyUpdates, 2);
}

TEST_F(LevelUp, ANewerSetReplacesAnUncollectedOneAndFailuresCarryNone) {
    // Both answers carry rewards and nothing is collected between them. One set is held at a time,
    // so "old" is dropped and the id and context of the second answer take its place.
    SendUpgrade(Upgrade(4, {"old"}), "first");
    const Orvex::Net::MessageId newer = SendUpgrade(Upgrade(5, {"new"}), "second");
    ASSERT_TRUE(levelUps->LevelUpNetworkManager().PendingRewards().has_value());
    EXPECT_EQ(levelUps->LevelUpNetworkManager().PendingRewards()->MessageId, newer);
    EXPECT_EQ(levelUps->LevelUpNetworkManager().PendingRewards()->Context, "second");

    user::UpgradeProductResponse failure;
    failure.mutable_failure()->set_reason(user::UpgradeProductResponse::Failure::INSUFFICIENT_FUNDS);
    // A failure is a received answer too, so this shows that it leaves the held set as it was.
    SendUpgrade(failure, "third");
    EXPECT_EQ(levelUps->LevelUpNetworkManager().PendingRewards()->MessageId, newer);
}

}  // namespace
}  // namespace ProfileTest
