/*
 * Runs the prize road widget, its badge and its tier provider against fakes, with time moved by
 * hand. A test builds the widget on an inactive node, activates it to trigger the road request,
 * then answers that request itself, so the state between request and answer can be observed.
 * Button clicks and the reset event lead to further requests, popup calls and analytics events,
 * which the fakes record in order. Delays and slides advance through Frames, whereas the day logic
 * of the badge follows the manual wall clock. The provider tests at the end replace the tier table
 * and query it directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "TablesFixture.h"
#include "commerce/promo/GachaPrizeRoadReward.h"
#include "commerce/promo/PrizeRoadDataProvider.h"
#include "commerce/promo/PrizeRoadNotificationController.h"
#include "commerce/promo/PrizeRoadUIController.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/driver/MatchSeams.h"
#include "platform/animation/Tween.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/util/WallClock.h"
#include "rewards/gacha/GachaPack.h"
#include "rewards/prizeroad/PrizeRoadManager.h"
#include "rewards/prizeroad/PrizeRoadState.h"
#include "services/SaveData.h"
#include "services/UserProfileData.h"
#include "support/FakePrizeRoadAnalytics.h"
#include "ui/widgets/InGameNotificationManager.h"
#include "ui/widgets/StandardTimer.h"
#include "wallet/QbxHolders.h"

namespace {

namespace Commerce = Corvalis::Commerce;
namespace PrizeRoad = Orvex::PrizeRoad;
using Corvalis::Services::SaveData;
using Orvex::UI::InGameNotificationType;

// The road requests answered by the test.
class FakePrizeRoadClient final : public Commerce::IPrizeRoadClient {
public:
    // Records the request and parks an unfinished completion source, so whatever awaits the
    // returned task stays suspended until the test calls Answer.
    Platform::Task<Result> SendGetPrizeRoadRequest(std::string prizeRoadId) override {
        requests.push_back("get:" + prizeRoadId);
        pending.emplace_back();
        return pending.back().GetTask();
    }
    Platform::Task<Result> SendClaimRequest(std::string prizeRoadId) override {
        requests.push_back("claim:" + prizeRoadId);
        pending.emplace_back();
        return pending.back().GetTask();
    }
    // Answers the oldest outstanding request, whichever kind it is. With a get and a claim both
    // waiting, the first call would settle the get.
    void Answer(bool success, std::shared_ptr<PrizeRoad::PrizeRoadState> state) {
        ASSERT_FALSE(pending.empty());
        // The source is moved out and erased before its result is set. Setting a result can resume
        // the awaiting code at once, and if that sends another request it appends to this vector,
        // which would invalidate a reference into it.
        auto source = std::move(pending.front());
        pending.erase(pending.begin());
        source.SetResult(Result{success, std::move(state)});
    }

    // Never trimmed when a request is answered, so its size counts every request sent and back()
    // is the latest one.
    std::vector<std::string> requests;
    std::vector<Platform::TaskCompletionSource<Result>> pending;
};

// Hands out its profile by reference, so a test changes the player's level by writing to the
// field, even after the widget has been built.
class FakeProfiles final : public Corvalis::Match::IPlayerProfileManager {
public:
    Corvalis::Services::LocalPlayerProfileData& PlayerProfile() override { return profile; }
    Corvalis::Services::LocalPlayerProfileData profile;
};

class FakePackInfo final : public Commerce::IPrizeRoadPackInfo {
public:
    Platform::Task<void> ShowPackInfo(const Orvex::Gacha::GachaPack& pack,
                                      std::function<void()> close) override {
        shown.push_back(pack.Name());
        // The popup's task finishes immediately, but the close callback is kept, so the test
        // decides when the player closes the popup by calling onClose.
        onClose = std::move(close);
        return Platform::Task<void>::CompletedTask();
    }
    std::vector<std::string> shown;
    std::function<void()> onClose;
};

// Initialization and validation are emptied and the update on start is refused, so the badge
// entries are the ones the fixture puts in by hand.
class Badges final : public Orvex::UI::InGameNotificationManager {
public:
    void Initialize() override {}
    void ValidateNotifications() override {}

protected:
    [[nodiscard]] bool UpdateNotificationOnStart() const override { return false; }
};

// The widget over the bundled tables (unlock level 3) with its nodes, a
// wallet catalogue whose reward transactions give a bundled pack, a badge
// tree, the wall clock at 2024-01-01 12:00 local time, and fakes for the
// client, the profile, the pack popup and the analytics.
class PrizeRoadTest : public TablesTest::TablesTest {
protected:
    static constexpr std::chrono::sys_days Day{std::chrono::year{2024} / 1 / 1};

    PrizeRoadTest() {
        Orvex::Gacha::RegisterGachaDataAssetTypes();
        // Gacha packs are held statically, so they are reset here and again in TearDown to keep
        // one test's packs from reaching the next.
        Orvex::Gacha::GachaPacks::ResetForTests();
        clock.Set(Day + std::chrono::hours(12));
        Platform::WallClock::SetCurrent(&clock);
        catalogue.products.push_back(std::make_shared<ServiceTest::Product>("pack_tier1_silver", "gacha"));
        // The pack is listed before the coins, so this bundle has a pack as its first item. The
        // second transaction is deliberately empty, to cover a bundle without any reward.
        catalogue.AddSoft("reward_silver", {{"pack_tier1_silver", "amount", 1}, {"coins", "amount", 50}}, {});
        catalogue.AddSoft("reward_empty", {}, {});
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(&catalogue);
        // Exactly the unlock level, so the widget is allowed by default and a test lowers the
        // level to lock it.
        profiles.profile.Level = 3;

        badges = Platform::GameObject::Create("Badges")->AddComponent<Badges>();
        // A single entry is sized and typed by hand, because BadgeLit looks the notification up by
        // type and dereferences the result.
        badges->inGameNotifications.resize(1);
        badges->inGameNotifications[0].Type = InGameNotificationType::PrizeRoadNotification;
        // The saved record is static, so it is reset to keep an earlier test's shown-today mark
        // from suppressing the badge.
        SaveData::PrizeRoadData() = {};
    }
    void TearDown() override {
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(nullptr);
        Orvex::Gacha::GachaPacks::ResetForTests();
        TablesTest::TearDown();
    }

    // Builds the widget (inactive until Show) with every node.
    void Build() {
        root = Platform::GameObject::Create("PrizeRoad");
        // The node is switched off before the widget is added, so its start cannot run until the
        // fields below are assigned and Construct has been called.
        root->SetActive(false);
        widget = root->AddComponent<Commerce::PrizeRoadUIController>();
        container = Child("Container");
        // An uneven resting position, so the slide tests can tell a return to this exact place
        // from a return to the origin.
        container->SetLocalPosition({5, -40, 0});
        widget->container = container;
        progress = Child("Progress")->AddComponent<Platform::UiText>();
        timerLabel = Child("TimerText")->AddComponent<Platform::UiText>();
        widget->progressText = Platform::Handle<Platform::ITextComponent>(progress);
        widget->timerText = Platform::Handle<Platform::ITextComponent>(timerLabel);
        timer = Child("Timer")->AddComponent<Orvex::UI::StandardTimer>();
        widget->endTimer = timer;
        bar = Child("Slider")->AddComponent<Platform::Slider>();
        widget->slider = bar;
        widget->packParent = Child("PackParent");
        widget->rewardContainer = Child("Reward");
        widget->barFill = Child("BarFill");
        widget->fullBar = Child("FullBar");
        widget->packGlow = Child("PackGlow");
        // Starts switched off, so a glow seen later was turned on by the widget. The greyscale
        // effect below is disabled for the same reason.
        widget->packGlow->SetActive(false);
        roadButton = Child("RoadButton")->AddComponent<Platform::Button>();
        packButton = Child("PackButton")->AddComponent<Platform::Button>();
        widget->prizeRoadButton = roadButton;
        widget->packButton = packButton;
        badge = Child("Badge")->AddComponent<Commerce::PrizeRoadNotificationController>();
        widget->prizeRoadNotificationController = badge;
        grey = Child("Grey")->AddComponent<Platform::Slider>();
        grey->SetEnabled(false);
        widget->iconGrayScaleEffect = Platform::Handle<Platform::Component>(grey);
        // The last dependency stands in for model loading: it notes the requested key, parents an
        // empty object to the node it was given and returns an already finished task, so the model
        // is there without waiting for frames.
        widget->Construct(
            {&client, &profiles, &packInfo, [this](std::string key, Platform::GameObject* parent) {
                 models.push_back(key);
                 Platform::GameObject* model = Platform::GameObject::Create(key);
                 model->SetParent(parent);
                 return Platform::Task<Platform::Handle<Platform::GameObject>>::FromResult(
                     Platform::Handle<Platform::GameObject>(model));
             }});
    }
    // Activates the widget and runs its start (the road request).
    void Show() {
        root->SetActive(true);
        Frames(1);
    }
    Platform::GameObject* Child(const std::string& name) {
        Platform::GameObject* child = Platform::GameObject::Create(name);
        child->SetParent(root);
        return child;
    }

    // A road of tiers with these targets (tier rewards from the table), an
    // hour before its reset.
    std::shared_ptr<PrizeRoad::PrizeRoadState> Road(std::uint32_t points, std::vector<std::int32_t> targets,
                                                    std::size_t claimed = 0) {
        // Tier ids count from 1 and the first claimed tiers are marked as claimed. For example,
        // targets {4, 10} with claimed 1 give tier 1 at 4 points, claimed, and tier 2 at 10
        // points, open.
        auto state = std::make_shared<PrizeRoad::PrizeRoadState>(nullptr);
        state->PrizeRoadId = Commerce::PrizeRoadUIController::prizeRoadId;
        state->CurrentPoints = points;
        // The reset is stored as whole seconds since the epoch, taken from the manual clock at the
        // time of this call. A road made after the clock was advanced therefore has a later reset.
        state->StarTimestamp =
            static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                           (clock.UtcNow() + std::chrono::hours(1)).time_since_epoch())
                                           .count());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            state->PrizeRoadTiers.push_back(
                {static_cast<std::uint32_t>(i + 1), i < claimed, targets[i],
                 std::make_shared<Commerce::GachaPrizeRoadReward>("pack_tier1_silver")});
        }
        return state;
    }
    [[nodiscard]] bool BadgeLit() const {
        return badges->GetNotification(InGameNotificationType::PrizeRoadNotification)->Notify();
    }
    [[nodiscard]] bool ContainerShown() const { return container->ActiveSelf(); }

    Platform::ManualWallClock clock;
    ServiceTest::Catalogue catalogue;
    FakePrizeRoadClient client;
    FakeProfiles profiles;
    FakePackInfo packInfo;
    CorvaTest::FakePrizeRoadAnalytics analytics;
    Badges* badges = nullptr;
    std::vector<std::string> models;

    Platform::GameObject* root = nullptr;
    Commerce::PrizeRoadUIController* widget = nullptr;
    Platform::GameObject* container = nullptr;
    Platform::UiText* progress = nullptr;
    Platform::UiText* timerLabel = nullptr;
    Orvex::UI::StandardTimer* timer = nullptr;
    Platform::Slider* bar = nullptr;
    Platform::Button* roadButton = nullptr;
    Platform::Button* packButton = nullptr;
    Commerce::PrizeRoadNotificationController* badge = nullptr;
    Platform::Slider* grey = nullptr;
};

// Readiness needs the last tier's points, not just the next one. With targets 4 and 10, 9 points
// have passed the first tier but still read 9 / 10 with the bar at 0.9; 10 points make the road
// ready, and the bar drops to 0 as the full bar takes over.
TEST_F(PrizeRoadTest, ProgressTextBarAndReadinessFollowTheLargestTarget) {
    const struct {
        std::uint32_t points;
        bool ready;
        const char* text;
        float bar;
    } cases[] = {
        {3, false, "3 / 10", 0.3F},
        {9, false, "9 / 10", 0.9F},
        {10, true, "collect_now", 0.0F},
        {12, true, "collect_now", 0.0F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        Build();
        Show();
        // The client is shared by all rounds of the loop and its requests pile up, so the latest
        // entry is checked and not the total.
        ASSERT_EQ(client.requests.back(), "get:daily_wins");
        client.Answer(true, Road(c.points, {4, 10}));

        EXPECT_TRUE(ContainerShown());
        EXPECT_EQ(widget->IsReadyToCollect(), c.ready);
        EXPECT_EQ(progress->GetText(), c.text);
        EXPECT_EQ(timerLabel->GetText(), "ends_in");
        EXPECT_TRUE(timer->IsCounting());
        EXPECT_FLOAT_EQ(bar->Value(), c.bar);
        EXPECT_EQ(widget->fullBar->ActiveSelf(), c.ready);
        EXPECT_EQ(widget->packGlow->ActiveSelf(), c.ready);
        EXPECT_EQ(models, std::vector<std::string>{"Packs/silver_slot"})
            << "the reward's slot model, made once";
        EXPECT_TRUE(roadButton->Interactable());
        EXPECT_FALSE(grey->IsEnabled());
        // The widget is destroyed and a frame is run before the next round builds another. The
        // model keys are cleared too, since each round expects exactly one load.
        Platform::GameObject::Destroy(root);
        Frames(1);
        models.clear();
    }
}

// Level 2 is one short of the unlock level, so the widget must not even send the road request.
TEST_F(PrizeRoadTest, APlayerBelowTheUnlockLevelNeverSeesTheWidget) {
    profiles.profile.Level = 2;
    Build();
    Show();
    Frames(5);
    EXPECT_TRUE(client.requests.empty()) << "nothing is requested";
    EXPECT_FALSE(ContainerShown());
    EXPECT_FALSE(widget->IsActive());
    // IsActive reads the profile when it is called, so raising the level changes the answer
    // without rebuilding the widget.
    profiles.profile.Level = 3;
    EXPECT_TRUE(widget->IsActive());
}

TEST_F(PrizeRoadTest, AFailedRequestShowsNothingAndLeavesTheBadge) {
    Build();
    Show();
    // A usable road accompanies the failure, which shows that the success flag alone decides.
    // Nothing may be saved either: the last shown time stays at its minimum, so a later successful
    // fetch can still light the badge.
    client.Answer(false, Road(0, {10}));
    EXPECT_FALSE(ContainerShown());
    EXPECT_FALSE(BadgeLit());
    EXPECT_FALSE(SaveData::PrizeRoadData().AlreadyShownToday());
    EXPECT_EQ(SaveData::PrizeRoadData().LastTimeShown(), Corvalis::Services::MinDateTime);
}

// Calling Initialize again stands for another fetch on the same widget. Its task is discarded
// because the work waits on the client, and the Answer that follows completes it.
TEST_F(PrizeRoadTest, TheBadgeShowsOnceADayWhileThereAreNoPoints) {
    Build();
    Show();
    client.Answer(true, Road(0, {10}));
    EXPECT_TRUE(BadgeLit()) << "a fresh record clears the mark on the first fetch";
    EXPECT_TRUE(SaveData::PrizeRoadData().AlreadyShownToday());
    EXPECT_NE(SaveData::PrizeRoadData().LastTimeShown(), Corvalis::Services::MinDateTime);

    (void)widget->Initialize();
    client.Answer(true, Road(0, {10}));
    EXPECT_FALSE(BadgeLit()) << "shown already today";

    // The mark's day ends at midnight of the last reset (12:00) plus the
    // hour left, 01:00, which is before the reset itself: so 01:00 the next
    // day. Until then the mark stays.
    clock.Advance(std::chrono::minutes(30));
    (void)widget->Initialize();
    client.Answer(true, Road(0, {10}));
    EXPECT_FALSE(BadgeLit());
    // The clock goes from 12:30 on the first day to 12:30 on the second, past the 01:00 end of the
    // mark, so the badge may light again.
    clock.Advance(std::chrono::hours(24));
    (void)widget->Initialize();
    client.Answer(true, Road(0, {10}));
    EXPECT_TRUE(BadgeLit());

    // Two more days put the clock well past the second mark as well. Only the single point on the
    // new road can be keeping the badge dark here.
    clock.Advance(std::chrono::hours(48));
    (void)widget->Initialize();
    client.Answer(true, Road(1, {10}));
    EXPECT_FALSE(BadgeLit()) << "off whenever there are points";
}

TEST_F(PrizeRoadTest, ButtonsBeforeTheTargetReportClickOpenAndClose) {
    Build();
    Show();
    client.Answer(true, Road(2, {10}));
    // Switches the badge off explicitly, so the lit state after the next click can only come from
    // the road button.
    badge->DisableBubbleNotification();

    roadButton->Click();
    EXPECT_TRUE(BadgeLit()) << "the road button shows the badge";
    packButton->Click();
    ASSERT_EQ(packInfo.shown, std::vector<std::string>{"pack_tier1_silver"});
    // Runs the callback the widget gave to the popup. The close event is reported from there and
    // not when the popup opens.
    packInfo.onClose();

    ASSERT_EQ(analytics.Interactions(), (std::vector<std::string>{"click", "open", "close"}));
    for (const auto& event : analytics.events) {
        EXPECT_EQ(event.Placement, "MainMenu");
        EXPECT_EQ(event.PrizeRoadId, "daily_wins");
        EXPECT_EQ(event.Points, 2U);
    }
    // Pins the serialized form: the keys come in alphabetical order and the points are a number,
    // not a string.
    EXPECT_EQ(
        analytics.events[0].ToJson(),
        R"({"interaction_type":"click","placement":"MainMenu","points":2,"prize_road_id":"daily_wins"})");
    EXPECT_EQ(client.requests, std::vector<std::string>{"get:daily_wins"}) << "nothing is claimed";
}

// Ten points against a target of ten count as ready, since reaching the target is enough. On a
// ready road the pack button claims the reward and no longer opens the pack popup.
TEST_F(PrizeRoadTest, AReadyRoadIsClaimedAndShownCompletedASecondLater) {
    Build();
    Show();
    client.Answer(true, Road(10, {10}));
    packButton->Click();
    EXPECT_EQ(analytics.Interactions(), std::vector<std::string>{"collect"});
    ASSERT_EQ(client.requests.back(), "claim:daily_wins");

    client.Answer(false, nullptr);
    // Long enough for the completed look to have appeared had the claim succeeded, because the
    // successful claim below shows it within 55 frames.
    Frames(60);
    EXPECT_EQ(progress->GetText(), "collect_now") << "a failed claim leaves it ready";

    // The retry goes through the other button, which shows that both of them claim and that a
    // failed claim does not block a second one.
    roadButton->Click();
    client.Answer(true, Road(10, {10}, 1));
    // The change to the completed look must fall between frame 45 and frame 55 after the answer,
    // which brackets the one second delay.
    Frames(45);
    EXPECT_EQ(progress->GetText(), "collect_now") << "not before a second has passed";
    Frames(10);
    EXPECT_EQ(progress->GetText(), "collected");
    EXPECT_EQ(timerLabel->GetText(), "starts_in");
    EXPECT_TRUE(grey->IsEnabled());
    EXPECT_FALSE(roadButton->Interactable());
    EXPECT_FALSE(packButton->Interactable());
    EXPECT_FALSE(widget->rewardContainer->ActiveSelf());
    EXPECT_FALSE(widget->barFill->ActiveSelf());
}

TEST_F(PrizeRoadTest, AResetSlidesTheWidgetOutAndBackInWithTheNewRoad) {
    Build();
    Show();
    client.Answer(true, Road(10, {10}, 1));
    EXPECT_EQ(progress->GetText(), "collected") << "a completed road";
    // Lets the first slide finish, so the movement checked after the reset starts from rest.
    Frames(30);
    EXPECT_EQ(container->LocalPosition(), (Platform::Vector3{5, -40, 0})) << "slid in to where it started";

    // The reset arrives as a global event and not through the widget, so this also covers the
    // widget's subscription to it.
    Orvex::Core::GlobalEventDispatcher::Publish(PrizeRoad::PrizeRoadEvents::OnPrizeRoadReset{});
    Frames(25);
    EXPECT_EQ(container->LocalPosition(), Commerce::PrizeRoadUIController::SlideOutPosition) << "slid out";
    EXPECT_EQ(client.requests.size(), 1U) << "the new road is asked for a second after the reset";
    // Brings the total to 55 frames since the reset, just over the one second wait. The count is
    // asserted before answering, because Answer needs a pending request.
    Frames(30);
    ASSERT_EQ(client.requests.size(), 2U);
    client.Answer(true, Road(1, {4}));
    EXPECT_NE(widget->Slide(), nullptr) << "sliding back in";
    Frames(1);
    // After one frame the container is still above its resting height of -40, so it is moving down
    // from the slid-out position and has not jumped into place.
    const Platform::Vector3 early = container->LocalPosition();
    EXPECT_GT(early.y, -40.0F);
    Frames(30);
    EXPECT_EQ(container->LocalPosition(), (Platform::Vector3{5, -40, 0}));
    // The new road replaces the completed look entirely: the greyscale effect is removed and the
    // road button works again.
    EXPECT_EQ(progress->GetText(), "1 / 4");
    EXPECT_FALSE(grey->IsEnabled());
    EXPECT_TRUE(roadButton->Interactable());
}

// ---- the tier answers ---------------------------------------------------------------

class PrizeRoadDataProviderTest : public PrizeRoadTest {
protected:
    void SetUp() override {
        // The table is written before the provider reads it. Tier id 1 appears under two roads, so
        // a lookup has to match the road and the tier together, and tier 2 of the daily road
        // points at the empty bundle to separate a missing reward from a missing row.
        Write("table_PrizeRoadTiers.json", R"([
  {"prize_road_id": "daily_wins", "tier_id": 1, "needed_points": 2, "reward_transaction": "reward_silver"},
  {"prize_road_id": "daily_wins", "tier_id": 2, "needed_points": 6, "reward_transaction": "reward_empty"},
  {"prize_road_id": "weekly", "tier_id": 1, "needed_points": 9, "reward_transaction": "reward_silver"}
])");
    }
    Commerce::PrizeRoadDataProvider provider;
};

TEST_F(PrizeRoadDataProviderTest, TiersAnswerTheirTargetAndTheirTransactionsFirstPack) {
    EXPECT_EQ(provider.GetMaxPointsForTier("daily_wins", 1), 2);
    EXPECT_EQ(provider.GetMaxPointsForTier("daily_wins", 2), 6);
    EXPECT_EQ(provider.GetMaxPointsForTier("weekly", 1), 9);
    EXPECT_EQ(provider.GetMaxPointsForTier("Daily_Wins", 1), 0) << "road ids compare exactly";
    EXPECT_EQ(provider.GetMaxPointsForTier("daily_wins", 3), 0);
    // This id does not fit in a signed 32-bit integer, where it would wrap to -294967296. It must
    // give 0, the same answer as any other missing row.
    EXPECT_EQ(provider.GetMaxPointsForTier("daily_wins", 4'000'000'000U), 0);

    // The reward comes from the tier's transaction: tier 1 names reward_silver, whose pack becomes
    // the product id, while the 50 coins in the same bundle play no part.
    auto reward = std::dynamic_pointer_cast<Commerce::GachaPrizeRoadReward>(
        provider.CreateRewardForTier("daily_wins", 1));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->ProductId(), "pack_tier1_silver");
    ASSERT_NE(reward->GachaPack(), nullptr);
    EXPECT_EQ(reward->GachaPack()->Name(), "pack_tier1_silver");
    EXPECT_EQ(provider.CreateRewardForTier("daily_wins", 2), nullptr) << "an empty bundle has no reward";
    EXPECT_EQ(provider.CreateRewardForTier("daily_wins", 3), nullptr) << "no row, no reward";
    // An unknown transaction yields an empty id and not an exception, so callers can test for an
    // empty string.
    EXPECT_EQ(Commerce::PrizeRoadDataProvider::GetGachaPackIdFromTransaction("unknown"), "");
}

}  // namespace
