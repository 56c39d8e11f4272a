/*
 * Checks how the menu's slot views follow the server's slot list: which animator triggers they set
 * and how often, whether the tap hint shows and whether the button works. The tests list slots and
 * open the menu, then send further lists or single-slot updates and read the trigger totals. As
 * the totals include the first set-up, an exact count also shows that an unchanged state does not
 * replay an animation. The last two tests follow a failing request and look at when the view takes
 * updates again: at once after a failed open, but after a delay when a break-lock from the popup
 * fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CardPackScreensFixture.h"
#include "platform/engine/Time.h"
#include "platform/text/TextComponents.h"
#include "rewards/cardpacks/GachaSlotsController.h"
#include "windowscore/GenericPopup.h"

namespace CardPackScreensTest {
namespace {

using SlotSteps = std::vector<std::vector<gacha::chest_slot>>;

// One case of the slot views: the server's first list (shown by the row's
// first set-up), the updates that follow, and what slot view `view` shows.
struct SlotViewCase {
    const char* name;
    // A function, because the unlock end times are taken from the running fixture's server clock.
    std::function<SlotSteps(CardPackScreens&)> steps;  // the first list, then the updates
    std::size_t view;
    // An entry of 0 demands that the trigger was not set; a trigger left out of the map is not
    // checked.
    std::map<std::string, int> triggers;  // slot animator trigger -> times set
    std::optional<bool> hintShown;        // the tap-to-unlock hint of `view`
    std::optional<bool> isOpen;
};

const std::vector<SlotViewCase>& SlotViewCases() {
    static const std::vector<SlotViewCase> cases = {
        {"a new pack is greeted once and is locked on later set-ups",
         [](CardPackScreens&) {
             // Three set-ups with the same locked pack: the first plays the greeting, and the next
             // two set the locked trigger, hence 1 and 2.
             return SlotSteps{
                 {Locked(1, BasicPack), Free(2), Free(3)}, {Locked(1, BasicPack)}, {Locked(1, BasicPack)}};
         },
         0,
         {{"TriggerSeeFirstTime", 1}, {"TriggerLocked", 2}},
         true,
         std::nullopt},
        {"an unlock started while shown plays the start once",
         [](CardPackScreens& t) {
             // Only the change from locked to unlocking plays the start. The third list merely
             // moves the end from 600 s to 500 s away, so neither trigger is set again.
             return SlotSteps{{Locked(1, BasicPack), Free(2), Free(3)},
                              {RewardsTest::Unlocking(1, BasicPack, t.ServerIn(600))},
                              {RewardsTest::Unlocking(1, BasicPack, t.ServerIn(500))}};
         },
         0,
         {{"TriggerStartUnlock", 1}, {"TriggerUnlocking", 1}},
         std::nullopt,
         std::nullopt},
        {"a slot already unlocking at the first set-up is unlocking",
         [](CardPackScreens& t) {
             // The view never saw this slot locked, so it goes straight to the unlocking state;
             // playing the start would suggest that the unlock had just begun.
             return SlotSteps{{RewardsTest::Unlocking(1, BasicPack, t.ServerIn(600)), Free(2), Free(3)}};
         },
         0,
         {{"TriggerStartUnlock", 0}, {"TriggerUnlocking", 1}},
         std::nullopt,
         std::nullopt},
        {"the tap hint of a locked slot hides while another slot unlocks",
         [](CardPackScreens& t) {
             // Slot 1 itself does not change. Its hint depends on the other slots, so an update of
             // slot 2 alone has to refresh it.
             return SlotSteps{{Locked(1, BasicPack), Locked(2, BasicPack), Free(3)},
                              {RewardsTest::Unlocking(2, BasicPack, t.ServerIn(600))}};
         },
         0,
         {},
         false,
         std::nullopt},
        {"the tap hint comes back once no slot unlocks",
         [](CardPackScreens& t) {
             // The reverse of the row before: slot 2 becomes ready, which ends its unlock, so slot
             // 1 can be started again.
             return SlotSteps{
                 {Locked(1, BasicPack), RewardsTest::Unlocking(2, BasicPack, t.ServerIn(600)), Free(3)},
                 {Unlocked(2, BasicPack)}};
         },
         0,
         {},
         true,
         std::nullopt},
        {"a slot that becomes ready opens once",
         [](CardPackScreens&) {
             // The ready state arrives twice, yet the opening trigger stays at 1, while the
             // animator's open flag remains set.
             return SlotSteps{{Locked(1, BasicPack), Free(2), Free(3)},
                              {Unlocked(1, BasicPack)},
                              {Unlocked(1, BasicPack)}};
         },
         0,
         {{"TriggerOpen", 1}},
         std::nullopt,
         true},
        {"a free slot without a model plays no removal",
         [](CardPackScreens&) {
             // The removal animation belongs to a pack model; a slot that was free from the start
             // has none to remove.
             return SlotSteps{{Free(1), Free(2), Free(3)}, {Free(1)}};
         },
         0,
         {{"TriggerRemove", 0}},
         std::nullopt,
         false},
    };
    return cases;
}

class SlotViews : public CardPackScreens, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(SlotViews, ShowTheSlotByItsState) {
    const SlotViewCase& row = SlotViewCases()[GetParam()];
    SCOPED_TRACE(row.name);
    // Evaluated once, so the end times in the steps are worked out from the same moment.
    const SlotSteps steps = row.steps(*this);
    ListSlots(steps.front());
    GachaSlotsView* slots = OpenMenu();
    GachaSlotView* view = View(slots, row.view);
    ASSERT_NE(view, nullptr);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        ListSlots(steps[i]);
        // Lets the view handle each update before the next arrives; otherwise an intermediate
        // state could be skipped and the totals would change.
        Frames([] { return false; }, 3);
    }
    for (const auto& [trigger, count] : row.triggers) {
        EXPECT_EQ(Triggered(view->Animator(), trigger.c_str()), count) << trigger;
    }
    if (row.hintShown) EXPECT_EQ(Shown(view->tapToUnlockContainer.Get()), *row.hintShown);
    if (row.isOpen) EXPECT_EQ(view->Animator()->GetBool(GachaSlotView::OpenAnimationBool), *row.isOpen);
}

INSTANTIATE_TEST_SUITE_P(GachaSlotView, SlotViews, ::testing::Range<std::size_t>(0, SlotViewCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name = SlotViewCases()[info.param].name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST_F(CardPackScreens, FirstSightIsStoredSoANewRowShowsThePackAsSeen) {
    ListSlots({Locked(1, BasicPack), Free(2), Free(3)});
    GachaSlotView* first = View(OpenMenu(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Triggered(first->Animator(), "TriggerSeeFirstTime"), 1);
    // The seen flag sits in the slots controller, under the server's index 1, and not in the view.
    // That is why it outlasts the row.
    EXPECT_TRUE(Orvex::Gacha::GachaService::GachaSlotsController()->GetGachaSlotInfo(1).HasSeenFirstTime);

    // Leaving the windows forces the next OpenMenu to set the row up anew. `first` belongs to the
    // old row and is not used after this.
    ASSERT_TRUE(ui.Settle(ui.Manager().ExitAllAsync({Layers::Window})));
    GachaSlotView* again = View(OpenMenu(), 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Triggered(again->Animator(), "TriggerSeeFirstTime"), 0);
    EXPECT_EQ(Triggered(again->Animator(), "TriggerLocked"), 1);
}

TEST_F(CardPackScreens, EveryPackStateMakesTheSlotButtonUsableAgainAfterAFreeSlot) {
    ListSlots({Free(1), Free(2), Free(3)});
    GachaSlotView* view = View(OpenMenu(), 0);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->Button()->IsEnabled());
    for (const auto& slot : {Locked(1, BasicPack), RewardsTest::Unlocking(1, BasicPack, ServerIn(600)),
                             Unlocked(1, BasicPack)}) {
        // Each state starts from a free slot, which disables the button, so every pass shows that
        // the state itself enables it again.
        UpdateSlot(Free(1));
        EXPECT_FALSE(view->Button()->IsEnabled());
        UpdateSlot(slot);
        Frames([] { return false; }, 2);
        EXPECT_TRUE(view->Button()->IsEnabled()) << slot.DebugString();
        // The repeated set-ups must replace the click listener; if they added one each time, a tap
        // would run several times.
        EXPECT_EQ(view->Button()->ListenerCount(), 1u);
    }
}

TEST_F(CardPackScreens, WithTheFeatureOffTheRowHidesAndNeverStarts) {
    // Set before the menu opens, because the row decides at its start whether to hide, and then
    // creates no slot views.
    featureLevel = 1;
    ListSlots({Locked(1, BasicPack), Free(2), Free(3)});
    GachaSlotsView* slots = OpenMenu();
    ASSERT_NE(slots, nullptr);
    EXPECT_FALSE(slots->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(slots->GachaSlotViews().empty());
}

TEST_F(CardPackScreens, TheRowWaitsForTheSlotTableInsteadOfKeepingNone) {
    // The menu opens before the first slot list (a failed first fetch):
    // nothing is set up, and the list that comes later is shown.
    GachaSlotsView* slots = OpenMenu();
    ASSERT_NE(slots, nullptr);
    // The views exist before any slot data does, so the later list only has to fill them.
    ASSERT_EQ(slots->GachaSlotViews().size(), 3u);
    // Trigger counts cannot be negative, so a sum of 0 proves that neither was set.
    EXPECT_EQ(View(slots, 0)->Animator()->TriggerCount(Platform::Animator::StringToHash("TriggerLocked")) +
                  Triggered(View(slots, 0)->Animator(), "TriggerSeeFirstTime"),
              0);
    ListSlots({Locked(1, BasicPack), Locked(2, BasicPack), Free(3)});
    Frames([] { return false; }, 2);
    EXPECT_EQ(Triggered(View(slots, 0)->Animator(), "TriggerSeeFirstTime"), 1);
    EXPECT_EQ(Triggered(View(slots, 1)->Animator(), "TriggerSeeFirstTime"), 1);
    EXPECT_EQ(View(slots, 0)->GachaSlotInfo().GachaId.value_or(""), BasicPack);
}

TEST_F(CardPackScreens, AFailedOpenShowsTheResultAndTakesUpdatesAgainAtOnce) {
    localization.texts["gacha_error_body"] = "Packs failed: {0}";
    rewards.ScriptGacha([](const gacha::client_request& request) -> std::optional<gacha::server_response> {
        if (!request.has_slot_chest_open_request_data()) return std::nullopt;
        gacha::server_response response;
        *response.mutable_slot_chest_open_response_data()->mutable_open_response() =
            OpenAnswer(1, gacha::chest_open_response::slot_is_locked);
        return response;
    });
    ListSlots({Unlocked(1, BasicPack), Free(2), Free(3)});
    GachaSlotView* view = View(OpenMenu(), 0);
    ASSERT_NE(view, nullptr);
    // The pack model appears some frames after the list, and its animator is needed below.
    ASSERT_TRUE(Frames([&] { return view->InstantiatedPack() != nullptr; }));
    // The model has an animator of its own, separate from the slot view's: "Open" plays on this
    // one, "TriggerRemove" would be set on the other.
    Platform::Animator* model = view->InstantiatedPack()->GetComponentInChildren<Platform::Animator>(true);

    ASSERT_TRUE(ui.Click(view->Button()));
    ASSERT_TRUE(Frames(
        [&] { return Open<Corvalis::UI::GenericPopup>() != nullptr && !Window::LoadingWindow()->IsOpen(); }));
    EXPECT_EQ(Open<Corvalis::UI::GenericPopup>()->body->GetText(), "Packs failed: SlotIsLocked");
    // The model's opening has already played when the refusal arrives, but the view must not go on
    // to remove the pack.
    EXPECT_EQ(Triggered(model, "Open"), 1);
    EXPECT_FALSE(view->IsOpening());
    EXPECT_EQ(Triggered(view->Animator(), "TriggerRemove"), 0);

    // Confirming closes the popup and asks for the slot list again.
    const std::size_t before = rewards.GachaRequests().size();
    ASSERT_TRUE(ui.Click(Open<Corvalis::UI::GenericPopup>()->confirmButton.Get()));
    EXPECT_EQ(Open<Corvalis::UI::GenericPopup>(), nullptr);
    // The list is requested again because the refusal shows that the client's view of the slot no
    // longer matches the server's.
    ASSERT_TRUE(Frames([&] { return rewards.GachaRequests().size() > before; }));
    EXPECT_TRUE(rewards.GachaRequests().back().has_get_slots_request_data());

    UpdateSlot(Locked(1, BasicPack));
    // Either trigger proves that the update got through; whether the pack counts as already seen
    // is not the point here.
    EXPECT_GE(
        Triggered(view->Animator(), "TriggerLocked") + Triggered(view->Animator(), "TriggerSeeFirstTime"), 1);
}

TEST_F(CardPackScreens, AFailedBreakLockFromThePopupStillHoldsTheViewsUpdatesForASecond) {
    rewards.ScriptGacha([](const gacha::client_request& request) -> std::optional<gacha::server_response> {
        if (!request.has_slot_chest_break_lock_request_data()) return std::nullopt;
        gacha::server_response response;
        *response.mutable_slot_chest_break_lock_response_data()->mutable_open_response() =
            OpenAnswer(1, gacha::chest_open_response::error);
        return response;
    });
    ListSlots({Locked(1, BasicPack), RewardsTest::Unlocking(2, BasicPack, ServerIn(570)), Free(3)});
    GachaSlotView* view = View(OpenMenu(), 0);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ui.Click(view->Button()));
    GachaVictoryPackPopup* popup = Open<GachaVictoryPackPopup>();
    ASSERT_NE(popup, nullptr);
    // Read before the click, so the time measured below cannot come out shorter than the view's
    // own wait.
    const float askedAt = Platform::Time::GameTime();
    ASSERT_TRUE(ui.Click(popup->openButton->Button()));
    // The tap is on the popup, yet the slot's view is marked as opening too, and that mark is what
    // holds back its updates.
    EXPECT_TRUE(view->IsOpening());
    // The answer comes from the backend's thread: wait for it without game
    // time passing, so a slow answer cannot use up the second being checked.
    ASSERT_TRUE(FramesUntil([&] { return Open<Corvalis::UI::GenericPopup>() != nullptr; }, 100000, 0.0));
    // An update while the view waits is held, the last one wins.
    UpdateSlot(Unlocked(1, BasicPack));
    UpdateSlot(RewardsTest::Unlocking(1, BasicPack, ServerIn(300)));
    // The view still shows the locked state it had at the tap, although two updates have arrived.
    EXPECT_TRUE(view->GachaSlotInfo().IsLocked());
    EXPECT_EQ(Triggered(view->Animator(), "TriggerOpen"), 0);
    ASSERT_TRUE(Frames([&] { return !view->IsOpening(); }));
    EXPECT_GE(Platform::Time::GameTime() - askedAt, GachaSlotView::DelayedSetupSeconds);
    // Only the last held update is applied. The ready state in between is dropped, so TriggerOpen
    // stays at 0 and the view goes from locked to unlocking, which plays the start once.
    EXPECT_TRUE(view->GachaSlotInfo().IsUnlocking());
    EXPECT_EQ(Triggered(view->Animator(), "TriggerOpen"), 0);
    EXPECT_EQ(Triggered(view->Animator(), "TriggerStartUnlock"), 1);
}

}  // namespace
}  // namespace CardPackScreensTest
