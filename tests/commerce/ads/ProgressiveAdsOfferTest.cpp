/*
 * Drives the progressive-ads screens (offer positions, reward text and icon, countdown, reminder
 * button) with fakes in place of the ad manager, the reward source and the shop. A test publishes
 * cycle states through the fake source, raises dismissals on it and sends reward events through
 * the global dispatcher, then reads which animator triggers fired. The central rule is that a
 * position keeps its look while a video plays, and moves on only after both the dismissal and the
 * processed rewards. Since the components hold raw pointers to the fakes, tests that loop destroy
 * their objects between passes. The last test covers the lookup of flying rewards by id.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TablesFixture.h"
#include "commerce/ads/AdsMenuTemplates.h"
#include "commerce/ads/AdsRewardAmountComponent.h"
#include "commerce/ads/AdsRewardIconComponent.h"
#include "commerce/ads/ProgressiveAdsOfferState.h"
#include "commerce/ads/ProgressiveAdsReminderButton.h"
#include "commerce/ads/ProgressiveAdsTimer.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/results/FlyingReward.h"
#include "monetization/ads/AdsServiceLocator.h"
#include "monetization/ads/CycleTimerUpdater.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "support/FakeHudServices.h"
#include "tables/KillSwitchChecker.h"
#include "windows/match/CorvaCurrencyUpdater.h"

namespace AdsGameTest {
namespace {

using Corvalis::Ads::ProgressiveAdsOfferState;
using Orvex::ZQAdsImplementation::AdsRewardData;
using Orvex::ZQAdsImplementation::ProgressiveAdsState;
using Platform::Animator;
using Platform::GameObject;
namespace VideoAds = Orvex::Corvalis::Events::VideoAds;

// A state is depleted only on request and by default has 3000 of its 3600 s left, so tests that do
// not care about time can leave it out.
std::shared_ptr<ProgressiveAdsState> State(std::uint32_t cycle, std::uint32_t video, bool depleted = false,
                                           double remaining = 3000) {
    return std::make_shared<ProgressiveAdsState>(cycle, video, 3600, remaining, depleted);
}

// The progressive manager as the screens read it: a state the test
// publishes, a dismissal it raises and a preload that answers `ready`
// (callbacks wait until BecomeReady). A state published may be counted down
// like the resolver's own.
class FakeProgressiveAds final : public Corvalis::Ads::IProgressiveAdsSource {
public:
    std::shared_ptr<ProgressiveAdsState> CurrentProgressionState() override { return current; }
    StateUpdatedEvent& OnAdsStateUpdated() override { return updates; }
    Platform::EventSource<>& OnAdDismissed() override { return dismissals; }
    // Answers at once from `ready`. While not ready it keeps the callback, but the same callback
    // only once, so a position that asks repeatedly is called back a single time.
    bool PreloadAd(AdReadyCallback onReady) override {
        ++preloads;
        if (!ready && std::find(waiting.begin(), waiting.end(), onReady) == waiting.end()) {
            waiting.push_back(std::move(onReady));
        }
        return ready;
    }
    // Removing a callback that is not waiting does no harm, and the call is counted either way.
    void UnregisterFromAdsPreload(const AdReadyCallback& onReady) override {
        ++unregistered;
        std::erase(waiting, onReady);
    }

    void Publish(std::shared_ptr<ProgressiveAdsState> state, bool success = true) {
        // Set before the event is raised, so a listener that asks the source finds the state it
        // was just told about. It is a copy, because the next line moves `state` away. An update
        // with success false replaces the current state as well.
        current = state;
        updates.Raise(success, std::move(state));
    }
    void BecomeReady() {
        // Set first, so a callback that asks for a preload again gets true instead of being queued
        // once more.
        ready = true;
        // Empties the list before the calls, so a callback may register or unregister without
        // changing the vector being walked.
        const auto callbacks = std::exchange(waiting, {});
        for (const AdReadyCallback& callback : callbacks) (*callback)();
    }
    void CountDown() {
        // Counts down the state that is current at the time of the call, so `current` has to be
        // set first.
        countdown.StartTimerUpdate(current, [] {});
    }

    std::shared_ptr<ProgressiveAdsState> current;
    StateUpdatedEvent updates;
    Platform::EventSource<> dismissals;
    bool ready = true;
    int preloads = 0;
    int unregistered = 0;
    std::vector<AdReadyCallback> waiting;
    Orvex::ZQAdsImplementation::CycleTimerUpdater countdown;
};

class FakeRewardCalculator final : public Orvex::ZQAdsImplementation::IAdsRewardCalculator {
public:
    // Gives one record for each index, in order, and notes each question. An index without an
    // entry gets a default record, as operator[] creates one.
    std::vector<AdsRewardData> GetAdRewards(const std::string& actionId,
                                            const std::vector<std::int32_t>& videoIndices) override {
        std::vector<AdsRewardData> answer;
        for (std::int32_t index : videoIndices) {
            asked.emplace_back(actionId, index);
            answer.push_back(rewards[index]);
        }
        return answer;
    }
    std::map<std::int32_t, AdsRewardData> rewards;
    std::vector<std::pair<std::string, std::int32_t>> asked;
};

// Leaves Type at its default, which is Product.
AdsRewardData Product(std::string product, std::string amount) {
    AdsRewardData data;
    data.Product = std::move(product);
    data.AmountText = std::move(amount);
    return data;
}

class RecordingShop final : public Corvalis::UI::ICurrencyShopEntry {
public:
    // The installed shop is global, so the destructor has to remove it again; otherwise later code
    // would reach a destroyed object.
    RecordingShop() { Install(this); }
    ~RecordingShop() override { Install(nullptr); }
    // Notes the request and returns a finished task, so a click completes without opening a
    // window.
    Platform::Task<void> EnterShopAsync(std::int32_t displayTypeId, std::int32_t segment) override {
        opened.emplace_back(displayTypeId, segment);
        return Platform::Task<void>::CompletedTask();
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> opened;
};

// One position of the offer with its animator; Fired() gives the triggers
// set since the last call, in the order of the five names, each as often as
// it was set.
struct Position {
    Animator* animator = nullptr;
    ProgressiveAdsOfferState* offer = nullptr;
    std::map<std::string, int> seen;

    // Compares the animator's running count with the last one seen. If "Disable" went from 1 to 3,
    // the answer holds it twice. The names come in a fixed order, so the result tells how often
    // each fired but not which came first. Tests also call it just to discard earlier triggers.
    std::vector<std::string> Fired() {
        std::vector<std::string> fired;
        for (const char* name : {"Disable", "Collect", "Collected", "Activate", "Active"}) {
            const int count = animator->TriggerCount(Animator::StringToHash(name));
            for (int i = seen[name]; i < count; ++i) fired.emplace_back(name);
            seen[name] = count;
        }
        return fired;
    }
    // Tells whether the trigger is still pending, which the count cannot: a trigger that was set
    // and then reset still counts as fired.
    [[nodiscard]] bool IsSet(const char* name) const {
        return animator->IsTriggerSet(Animator::StringToHash(name));
    }
};

using Triggers = std::vector<std::string>;

class ProgressiveAdsScreens : public TablesTest::TablesTest {
protected:
    ProgressiveAdsScreens() {
        // Level 10 lies above the minimum level of 3 that the feature table written below gives
        // progressive ads.
        Corvalis::Configuration::KillSwitchChecker::SetPlayerLevelSource([] { return 10u; });
    }
    // The level source is global, so it is cleared before the base fixture goes.
    void TearDown() override {
        Corvalis::Configuration::KillSwitchChecker::SetPlayerLevelSource(nullptr);
        TablesTest::TearDown();
    }

    // Positions 0 .. count-1 of the game's progressive-rewards layout, each
    // given the services and shown once.
    std::vector<Position> Offer(int count) {
        GameObject* screen = GameObject::Create("Screen");
        GameObject* layout = Corvalis::Ads::AdsMenuTemplates::BuildProgressiveRewards(*screen, count);
        std::vector<Position> positions;
        for (int index = 0; index < count; ++index) {
            GameObject* node = layout->FindChild("Video" + std::to_string(index));
            EXPECT_NE(node, nullptr);
            // The expectation above does not stop the helper, and the ASSERT macros cannot be used
            // in a function that returns a value, so this keeps a null node from being used.
            if (node == nullptr) break;
            Position position;
            position.animator = node->GetComponent<Animator>();
            position.offer = node->GetComponent<ProgressiveAdsOfferState>();
            EXPECT_EQ(position.offer->iconTransform.Get(), node->FindChild("Icon"));
            // The services come before the reload, which is what first shows the position.
            // `ads.current` and `ads.ready` must therefore be set before Offer is called.
            position.offer->Construct(&ads, &calculator);
            EXPECT_TRUE(position.offer->ReloadComponentAsync().GetResult());
            EXPECT_TRUE(position.offer->IsReady());
            positions.push_back(std::move(position));
        }
        return positions;
    }
    static std::vector<Triggers> FiredAll(std::vector<Position>& positions) {
        std::vector<Triggers> fired;
        for (Position& position : positions) fired.push_back(position.Fired());
        return fired;
    }
    // No HUD panel is loaded in these tests, so a reward that tries to fly leaves this warning.
    // The line is the proof of the attempt and names the product.
    [[nodiscard]] bool Flew(const std::string& product) const {
        return log.Contains(
            Platform::LogLevel::Warning,
            "[FlyingRewardsAnimator] No HUD panel is loaded: \"" + product + "\" does not fly.");
    }

    FakeProgressiveAds ads;
    FakeRewardCalculator calculator;
};

TEST_F(ProgressiveAdsScreens, EachPositionShowsItselfAgainstTheVideoToWatch) {
    struct Case {
        const char* name;
        std::shared_ptr<ProgressiveAdsState> state;
        bool ready;
        std::vector<Triggers> expected;  // positions 0 .. 3
    };
    // Positions below the video to watch are collected and those above it are disabled. The
    // position of the video itself is active only while a video is ready. A depleted cycle shows
    // all as collected, including position 3, whose video is the current index.
    const std::vector<Case> cases = {
        {"the next video is 1", State(1, 1), true, {{"Collected"}, {"Activate"}, {"Disable"}, {"Disable"}}},
        {"no video ready yet", State(1, 1), false, {{"Collected"}, {"Disable"}, {"Disable"}, {"Disable"}}},
        {"depleted, and depleted before",
         State(1, 3, true),
         true,
         {{"Collected"}, {"Collected"}, {"Collected"}, {"Collected"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads.current = c.state;
        ads.ready = c.ready;
        std::vector<Position> positions = Offer(4);
        EXPECT_EQ(FiredAll(positions), c.expected);
        for (const Position& position : positions) EXPECT_EQ(position.offer->ShownState(), c.state);
    }
}

TEST_F(ProgressiveAdsScreens, ANewCycleDisablesEveryPositionFirst) {
    ads.current = State(1, 3, true);
    std::vector<Position> positions = Offer(3);
    FiredAll(positions);
    // Makes sure that there is a pending trigger for the new cycle to clear.
    ASSERT_TRUE(positions[0].IsSet("Collected"));

    // A new cycle is shown at once, without a dismissal or rewards. Every position is disabled
    // first and then takes its own look, so position 0 ends active and the others get "Disable"
    // twice.
    ads.Publish(State(2, 0));
    EXPECT_EQ(
        FiredAll(positions),
        (std::vector<Triggers>{{"Disable", "Activate"}, {"Disable", "Disable"}, {"Disable", "Disable"}}));
    for (const Position& position : positions) {
        // A "Collected" left pending from the old cycle could still move the animator after the
        // reset.
        EXPECT_FALSE(position.IsSet("Collected"));
        EXPECT_EQ(position.offer->ShownState(), ads.current);
    }
}

// While the video of position 1 plays the state moves on to video 2;
// position 1 keeps its look until the video is closed and its rewards are
// processed, in either order, then collects and flies its coins.
TEST_F(ProgressiveAdsScreens, AStateThatMovesWhileTheVideoPlaysWaitsForTheDismissalAndTheRewards) {
    for (const bool dismissedFirst : {true, false}) {
        SCOPED_TRACE(dismissedFirst ? "dismissed first" : "rewards first");
        // Flew searches the whole log, so the coin line of the first pass would make the check for
        // "not yet flown" fail in the second.
        log.Clear();
        calculator.rewards[1] = Product("coin", "x50");
        ads.current = State(1, 1);
        std::vector<Position> positions = Offer(3);
        FiredAll(positions);

        // The state goes from video 1 to 2 while position 1 still shows video 1, as happens when
        // the reward is granted before the video is closed.
        ads.Publish(State(1, 2));
        const std::function<void()> dismiss = [&] { ads.dismissals.Raise(); };
        const std::function<void()> process = [] {
            Orvex::Core::GlobalEventDispatcher::Publish(VideoAds::VideoAdsRewardsProcessed{});
        };
        (dismissedFirst ? dismiss : process)();
        // One signal is not enough, whichever it is, and the neighbours wait as well: position 2
        // must not turn active while the video is open.
        EXPECT_EQ(FiredAll(positions), (std::vector<Triggers>{{}, {}, {}}));
        EXPECT_EQ(positions[1].offer->PendingState(), ads.current);
        EXPECT_FALSE(Flew("coin"));

        (dismissedFirst ? process : dismiss)();
        // With both signals in, position 1 plays "Collect" because it has just been watched, while
        // position 0, collected earlier, only shows "Collected" again.
        EXPECT_EQ(FiredAll(positions), (std::vector<Triggers>{{"Collected"}, {"Collect"}, {"Activate"}}));
        EXPECT_TRUE(Flew("coin"));
        EXPECT_EQ(positions[1].offer->PendingState(), nullptr);
        EXPECT_FALSE(positions[1].offer->IsReadyToUpdate());

        // The flags were spent: the next video's state waits again.
        ads.Publish(State(1, 3));
        EXPECT_EQ(FiredAll(positions), (std::vector<Triggers>{{}, {}, {}}));
        // These positions still listen to the shared `ads` and would react to the states of the
        // next pass. The frame lets the destruction finish first.
        for (Position& position : positions) GameObject::Destroy(position.offer->GetGameObject());
        Frames(1);
    }
}

TEST_F(ProgressiveAdsScreens, TheLastVideoCollectsAndOnlyCoinsAndGemsFly) {
    calculator.rewards[2] = Product("gem", "x5");
    AdsRewardData cards;
    cards.Type = Orvex::ZQAdsImplementation::Rewardtype::Cards;
    cards.AmountText = "1 - 3";
    // A reward of cards: position 1 collects as usual, but nothing may try to fly.
    calculator.rewards[1] = cards;
    ads.current = State(1, 1);
    std::vector<Position> positions = Offer(3);
    FiredAll(positions);

    ads.Publish(State(1, 2));
    ads.dismissals.Raise();
    Orvex::Core::GlobalEventDispatcher::Publish(VideoAds::VideoAdsRewardsProcessed{});
    EXPECT_EQ(FiredAll(positions), (std::vector<Triggers>{{"Collected"}, {"Collect"}, {"Activate"}}));
    EXPECT_FALSE(log.Contains(Platform::LogLevel::Warning, "does not fly"));

    // The video index stays at 2 and only the depleted flag changes. That is enough to hold the
    // state and then collect the last position, since no higher index follows.
    ads.Publish(State(1, 2, true));
    // Both signals are needed again, because the first round used them up.
    ads.dismissals.Raise();
    Orvex::Core::GlobalEventDispatcher::Publish(VideoAds::VideoAdsRewardsProcessed{});
    EXPECT_EQ(FiredAll(positions), (std::vector<Triggers>{{"Collected"}, {"Collected"}, {"Collect"}}));
    EXPECT_TRUE(Flew("gem"));
}

// A failed show drops the held state and shows the position again as it
// is: active when a video is ready, disabled (until one is) when not.
TEST_F(ProgressiveAdsScreens, AFailedShowReturnsThePositionToItsCurrentLook) {
    for (const bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "a video is ready" : "no video is ready");
        ads.ready = true;
        ads.current = State(1, 1);
        std::vector<Position> positions = Offer(2);
        FiredAll(positions);

        // Held by position 1, which still shows video 1. The readiness changes only afterwards, so
        // the look after the failure must come from asking the source again.
        ads.Publish(State(1, 2));
        ads.ready = ready;
        Orvex::Core::GlobalEventDispatcher::Publish(VideoAds::OnVideoAdsShownFailed{});
        EXPECT_EQ(positions[1].Fired(), Triggers{ready ? "Activate" : "Disable"});
        EXPECT_EQ(positions[1].offer->PendingState(), nullptr);
        // The source is already at video 2, but the position goes back to the state that it last
        // showed.
        EXPECT_EQ(positions[1].offer->ShownState()->VideoIndex(), 1u);

        if (!ready) {
            // Being disabled for lack of a video has left a callback waiting, and that callback
            // activates the position.
            ads.BecomeReady();
            EXPECT_EQ(positions[1].Fired(), Triggers{"Activate"});
        }
        // A later dismissal and processed rewards have nothing held to show.
        ads.dismissals.Raise();
        // Even with both signals the result is no trigger, because the failure dropped the held
        // state.
        Orvex::Core::GlobalEventDispatcher::Publish(VideoAds::VideoAdsRewardsProcessed{});
        EXPECT_EQ(positions[1].Fired(), Triggers{});
        for (Position& position : positions) GameObject::Destroy(position.offer->GetGameObject());
        Frames(1);
    }
}

// A screen opened before the first state arrived has no video open: the
// first state is shown when it comes, not held.
TEST_F(ProgressiveAdsScreens, TheFirstStateIsShownWhenItArrives) {
    // `ads.current` is null here, so the positions load without firing any trigger, not even
    // "Disable".
    std::vector<Position> positions = Offer(2);
    EXPECT_EQ(FiredAll(positions), (std::vector<Triggers>{{}, {}}));
    ads.Publish(State(1, 1));
    EXPECT_EQ(FiredAll(positions), (std::vector<Triggers>{{"Collected"}, {"Activate"}}));
    EXPECT_EQ(positions[1].offer->PendingState(), nullptr);
}

TEST_F(ProgressiveAdsScreens, IgnoredUpdatesAndADisabledPositionLeavingThePreload) {
    ads.current = State(1, 1);
    ads.ready = false;
    std::vector<Position> positions = Offer(2);
    FiredAll(positions);
    // Only the position of the video to watch waits for a preload; position 0 is already
    // collected.
    ASSERT_EQ(ads.waiting.size(), 1u);

    // The source's current state moves to video 2 all the same, so it is the success flag that
    // makes the position ignore it.
    ads.Publish(State(1, 2), false);      // a failed update
    // Only the remaining time differs, 10 s in place of 3000, and that is no reason to hold a
    // state.
    ads.Publish(State(1, 1, false, 10));  // the same video, not depleted
    EXPECT_EQ(positions[1].offer->PendingState(), nullptr);

    // An inactive position must withdraw its callback. If it stayed registered, the video becoming
    // ready would trigger the animator of a hidden object.
    positions[1].offer->GetGameObject()->SetActive(false);
    EXPECT_TRUE(ads.waiting.empty());
    ads.BecomeReady();
    EXPECT_EQ(positions[1].Fired(), Triggers{});
}

TEST_F(ProgressiveAdsScreens, TheRewardTextOfAPosition) {
    calculator.rewards[0] = Product("coin", "x50");
    // The text does not need a product: a range of cards is shown just as it is given.
    calculator.rewards[2] = Product("", "1 - 3");
    for (const auto& [index, text] : std::vector<std::pair<int, std::string>>{{0, "x50"}, {2, "1 - 3"}}) {
        GameObject* node = GameObject::Create("Amount");
        auto* label = node->AddComponent<Platform::RichText>();
        auto* amount = node->AddComponent<Corvalis::Ads::AdsRewardAmountComponent>();
        amount->Construct(&calculator);
        amount->SetVideoIndex(index);
        EXPECT_TRUE(amount->ReloadComponentAsync().GetResult());
        EXPECT_EQ(label->GetText(), text);
        // The component itself supplies the action id and passes its index on unchanged.
        EXPECT_EQ(calculator.asked.back(), std::make_pair(std::string("cyclic_video_ads"), index));
    }
}

class FakeRewardIcons final : public Corvalis::Ads::IAdsRewardIconProvider {
public:
    // An index without an entry gets a default icon with a null texture, which the component
    // treats as "no icon".
    Corvalis::Ads::AdsRewardIconInfo GetAdRewardIcon(const std::string& actionId,
                                                     std::int32_t videoIndex) override {
        asked.emplace_back(actionId, videoIndex);
        return icons[videoIndex];
    }
    std::map<std::int32_t, Corvalis::Ads::AdsRewardIconInfo> icons;
    std::vector<std::pair<std::string, std::int32_t>> asked;
};

// The icon is scaled from and moved relative to the template's layout, so
// reloading again does not compound; an index without an icon clears it.
TEST_F(ProgressiveAdsScreens, TheRewardIconOfAPositionScalesAndMovesFromTheTemplateLayout) {
    FakeRewardIcons icons;
    Corvalis::Ads::AdsRewardIconInfo coins;
    coins.Texture = std::make_shared<const Platform::Sprite>("coin2");
    coins.Scale = 1.5f;
    coins.PositionOffset = {4, -2};
    icons.icons[2] = coins;
    GameObject* node = GameObject::Create("Icon");
    auto* rect = node->AddComponent<Platform::RectTransform>();
    rect->sizeDelta = {80, 40};
    rect->anchoredPosition = {10, 20};
    auto* image = node->AddComponent<Platform::Image>();
    auto* icon = node->AddComponent<Corvalis::Ads::AdsRewardIconComponent>();
    icon->Construct(&icons);
    icon->SetVideoIndex(2);
    // The size 80 x 40 times 1.5 is 120 x 60, and the position (10, 20) plus (4, -2) is (14, 18).
    // If the second reload started from the first result, it would give 180 x 90 at (18, 16).
    for (int reload = 0; reload < 2; ++reload) {
        EXPECT_TRUE(icon->ReloadComponentAsync().GetResult());
        EXPECT_EQ(image->GetSprite(), coins.Texture);
        EXPECT_EQ(rect->sizeDelta, (Platform::Vector2{120, 60}));
        EXPECT_EQ(rect->anchoredPosition, (Platform::Vector2{14, 18}));
    }
    EXPECT_EQ(icons.asked.back(), std::make_pair(std::string("cyclic_video_ads"), 2));

    // Without an icon the layout must also return to the template's values, not keep those of the
    // last icon.
    icon->SetVideoIndex(5);
    EXPECT_TRUE(icon->ReloadComponentAsync().GetResult());
    EXPECT_EQ(image->GetSprite(), nullptr);
    EXPECT_EQ(rect->sizeDelta, (Platform::Vector2{80, 40}));
    EXPECT_EQ(rect->anchoredPosition, (Platform::Vector2{10, 20}));
}

TEST_F(ProgressiveAdsScreens, TheCountdownRunsOnlyInAStartedCycle) {
    GameObject* node = GameObject::Create("Timer");
    GameObject* countdownNode = GameObject::Create("Countdown");
    countdownNode->SetParent(node);
    auto* countdown = countdownNode->AddComponent<Orvex::UI::StandardTimer>();
    auto* timer = node->AddComponent<Corvalis::Ads::ProgressiveAdsTimer>();
    timer->timer = Platform::Handle<Orvex::UI::StandardTimer>(countdown);
    timer->Construct(&ads);
    // Set after Construct but before the first frame, in which the timer picks the state up.
    ads.current = State(1, 2, false, 125);
    Frames(1);
    EXPECT_TRUE(countdownNode->ActiveSelf());
    EXPECT_TRUE(countdown->IsCounting());
    // 125 - 0.25 = 124.75 s.
    EXPECT_EQ(countdown->TimeLeftInSeconds(), 125 - Orvex::UI::StandardTimer::RefreshInterval)
        << "the first refresh, at once, takes its 0.25 s off";

    // A failed update is ignored and the old countdown goes on, although the source's current
    // state is already the new cycle.
    ads.Publish(State(2, 0), false);
    EXPECT_TRUE(countdown->IsCounting());
    // The same cycle, now reported as a success. At video 0 nothing has been watched yet, so the
    // cycle counts as not started, and the timer stops and hides its node.
    ads.Publish(State(2, 0));
    EXPECT_FALSE(countdown->IsCounting());
    EXPECT_FALSE(countdownNode->ActiveSelf());
    EXPECT_EQ(timer->State(), ads.current);
}

class ReminderButton : public ProgressiveAdsScreens {
protected:
    // Shortcuts to the two faces of the button and to the timer text, which belongs to the
    // unavailable face.
    struct Reminder {
        GameObject* root = nullptr;
        Corvalis::Ads::ProgressiveAdsReminderAvailableButton* available = nullptr;
        Corvalis::Ads::ProgressiveAdsReminderUnavailableButton* unavailable = nullptr;
        Platform::RichText* timerText = nullptr;
    };

    // The reminder as the game's template builds it, given the progressive source.
    Reminder Make() {
        Reminder reminder;
        GameObject* menu = GameObject::Create("Menu");
        auto* button = Corvalis::Ads::AdsMenuTemplates::BuildProgressiveAdsReminder(*menu);
        reminder.root = button->GetGameObject();
        reminder.available = button->AvailableButton.Get();
        reminder.unavailable = button->UnavailableButton.Get();
        reminder.timerText = reminder.unavailable->timerText.Get();
        // Only after the template has linked both faces; the state and the switch are read in the
        // frames that follow.
        button->Construct(&ads);
        return reminder;
    }

    // Installed for the life of each test, so clicks on either face end up in its list.
    RecordingShop shop;
};

TEST_F(ReminderButton, TheResetTimeIsRewrittenOncePerWholeSecond) {
    ads.current = State(1, 3, true, 5.5);
    // Starts the countdown of the state itself, because the button only displays the remaining
    // time and does not lower it.
    ads.CountDown();
    Reminder reminder = Make();
    Frames(1);
    EXPECT_TRUE(reminder.unavailable->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(reminder.available->GetGameObject()->ActiveSelf());
    // The time is cut to whole seconds, so just under 5.5 s reads "05s". The write count shows
    // that the text is not written again in every frame.
    EXPECT_EQ(reminder.timerText->GetText(), "05s");
    EXPECT_EQ(reminder.timerText->WriteCount(), 1);

    // One frame and these 24 make 0.5 s at 20 ms each, so the time left is at the edge of 5.0.
    // Rounding in the sums decides the side, so the expected count is taken from the real value.
    Frames(24);  // 5.0 s left: still five whole seconds... or just below
    const double left = ads.current->RemainingCycleDuration();
    EXPECT_EQ(reminder.timerText->WriteCount(), left < 5 ? 2 : 1);
    Frames(30);  // 0.6 s later, four whole seconds left
    EXPECT_EQ(reminder.timerText->GetText(), "04s");
    // Now about 4.4 s are left. Whether "04s" was written at the edge or since, there have been
    // two writes.
    EXPECT_EQ(reminder.timerText->WriteCount(), 2);
    Frames(50);
    EXPECT_EQ(reminder.timerText->GetText(), "03s");
    EXPECT_EQ(reminder.timerText->WriteCount(), 3);

    // The unavailable face opens the shop too, with the same arguments as the available one.
    reminder.unavailable->GetGameObject()->GetComponent<Platform::Button>()->Click();
    // A new cycle, whatever the update's success flag, shows the available face.
    ads.Publish(State(2, 0, false, 3600), false);
    EXPECT_TRUE(reminder.available->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(reminder.unavailable->GetGameObject()->ActiveSelf());
    reminder.available->GetGameObject()->GetComponent<Platform::Button>()->Click();
    EXPECT_EQ(shop.opened, (std::vector<std::pair<std::int32_t, std::int32_t>>{{130, 0}, {130, 0}}));
}

TEST_F(ReminderButton, StaysOffWithTheProgressiveAdsSwitchOff) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        // The table is written whole, with only the progressive_ads flag changing between passes.
        // Its minimum level of 3 is met, so only the flag can hide the button.
        Write("table_FeaturesSettings.json", std::string(R"([
            {"id": "gdpr", "is_active": true, "min_level": 0},
            {"id": "gacha", "is_active": true, "min_level": 2},
            {"id": "progressive_ads", "is_active": )") +
                                                 (on ? "true" : "false") + R"(, "min_level": 3},
            {"id": "interstitials", "is_active": true, "min_level": 5},
            {"id": "localisation", "is_active": true, "min_level": 0}])");
        // Loads the configuration again so that the rewritten table takes effect in this pass.
        loader = Corvalis::Configuration::GameContent::InstallConfiguration(Root());
        ads.current = State(1, 1);
        Reminder reminder = Make();
        Frames(2);
        EXPECT_EQ(reminder.root->ActiveSelf(), on);
        // Removed so that the button of the first pass does not live on into the second.
        GameObject::Destroy(reminder.root);
        Frames(1);
    }
}

// Before the ad stack is built the locator has no progressive manager: the
// screens see no state and no ready video, and nothing is raised.
TEST_F(ProgressiveAdsScreens, WithoutAProgressiveManagerTheScreensShowNothing) {
    // Nothing is registered in the locator, so the source has no manager to pass calls on to and
    // must answer by itself.
    Orvex::ZQAdsImplementation::AdsServiceLocator locator;
    Corvalis::Ads::LocatedProgressiveAdsSource source(locator);
    EXPECT_EQ(source.CurrentProgressionState(), nullptr);
    EXPECT_FALSE(source.PreloadAd(Orvex::ZQAdsImplementation::MakeAdReadyCallback([] {})));
    GameObject* node = GameObject::Create("Position");
    auto* animator = node->AddComponent<Animator>();
    auto* offer = node->AddComponent<ProgressiveAdsOfferState>();
    offer->Construct(&source, &calculator);
    // The reload succeeds without a state: having nothing to show is not a failure.
    EXPECT_TRUE(offer->ReloadComponentAsync().GetResult());
    EXPECT_EQ(animator->TriggerCount(Animator::StringToHash("Disable")), 0);
    // The event has to exist without a manager too, and raising it must have no effect on a
    // position that holds nothing.
    source.OnAdDismissed().Raise();
    // The position keeps a pointer to the local source, so it has to go while the source still
    // exists.
    GameObject::Destroy(node);
    Frames(1);
}

class FlyingRewardsLookup : public CorvaTest::CoreTest {};

TEST_F(FlyingRewardsLookup, IgnoresTheCaseOfTheId) {
    // The bundled kinds.
    const Corvalis::Match::FlyingRewardCollectionItem* coin =
        Corvalis::Match::FlyingRewardsCollection::GetRewardById("COIN");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Id, "coin");
    ASSERT_NE(Corvalis::Match::FlyingRewardsCollection::GetRewardById("Gem"), nullptr);
    // The id must match as a whole, apart from case; a longer word that starts with a known id
    // finds nothing.
    EXPECT_EQ(Corvalis::Match::FlyingRewardsCollection::GetRewardById("coins"), nullptr);

    // An installed collection: the first match.
    CorvaTest::FakeFlyingRewardsCollection installed;
    // Two ids that differ only in case both match "TICKET", which shows that the first one wins.
    for (const char* id : {"ticket", "Ticket", "xp"}) {
        installed.items.emplace_back();
        installed.items.back().Id = id;
    }
    const auto* ticket = Corvalis::Match::FlyingRewardsCollection::GetRewardById("TICKET");
    ASSERT_NE(ticket, nullptr);
    // The result points into the collection itself, so it is valid only as long as the items are
    // not moved or removed.
    EXPECT_EQ(ticket, &installed.items[0]);
    // An installed collection replaces the bundled kinds instead of adding to them.
    EXPECT_EQ(Corvalis::Match::FlyingRewardsCollection::GetRewardById("coin"), nullptr);
}

}  // namespace
}  // namespace AdsGameTest
