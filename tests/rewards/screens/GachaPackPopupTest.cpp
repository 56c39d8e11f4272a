/*
 * Drives the pack popups against scripted backend answers and checks which controls show, what
 * they cost and what a tap sends. The slot tests go through SlotPopup::Tap, which lists the slots,
 * opens the menu and taps a view, so whatever the popup reads on opening (player level, ad state,
 * texts, answers) has to be set before it. Later changes reach the open popup through UpdateSlot,
 * the ad fakes or the wall clock. Layouts and failures are tables whose row index is the test
 * parameter. The premium popup runs against HeldQbxService, which keeps a purchase pending until
 * told to finish, and the contents block is checked on a bare copy of the popup prefab.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CardPackScreensFixture.h"
#include "core/events/EventDispatcher.h"
#include "core/util/StringUtils.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Canvas.h"
#include "rewards/screens/GachaPackPopup.h"
#include "ui/widgets/StandardTimer.h"
#include "wallet/QbxHelper.h"
#include "wallet/QbxHolders.h"
#include "windowscore/GenericPopup.h"

namespace CardPackScreensTest {
namespace {

using Corvalis::UI::GachaOpenButton;
using Corvalis::UI::GachaPackPopupTimer;

std::string Text(const Platform::Handle<Platform::TextComponentBase>& field) {
    return field ? field->GetText() : std::string("<none>");
}
std::string GemsOf(const Platform::Handle<GachaOpenButton>& button) {
    return button && button->GemsText() != nullptr ? button->GemsText()->GetText() : std::string("<none>");
}

gacha::server_response UnlockAnswer(gacha::slot_chest_unlock_response::type_result result) {
    gacha::server_response response;
    response.mutable_slot_chest_unlock_response_data()->set_result(result);
    return response;
}
// The open and break-lock answers carry the same open response and differ only in the outer field
// that holds it. The helper has to match the request the tested button sends.
gacha::server_response SlotOpenAnswer(gacha::chest_open_response::result_type result) {
    gacha::server_response response;
    *response.mutable_slot_chest_open_response_data()->mutable_open_response() = OpenAnswer(1, result);
    return response;
}
// The wallet bytes are passed on to OpenAnswer; the cases here leave them empty because they test
// refused break-locks.
gacha::server_response BreakLockAnswer(gacha::chest_open_response::result_type result,
                                       const std::string& walletBytes = {}) {
    gacha::server_response response;
    *response.mutable_slot_chest_break_lock_response_data()->mutable_open_response() =
        OpenAnswer(1, result, walletBytes);
    return response;
}

class SlotPopup : public CardPackScreens {
protected:
    // Lists the slots, opens the menu and taps slot view `view`; the popup.
    GachaVictoryPackPopup* Tap(const std::vector<gacha::chest_slot>& slots, std::size_t view = 0) {
        // The slots are listed before the menu opens, so the row already has them at its first
        // set-up and the tapped view has a state to act on.
        ListSlots(slots);
        row = OpenMenu();
        GachaSlotView* slot = View(row, view);
        EXPECT_NE(slot, nullptr);
        // EXPECT_NE records the failure but does not stop the function, so the null view must be
        // left here before its button is used.
        if (slot == nullptr) return nullptr;
        slot->Button()->Click();
        EXPECT_TRUE(ui.PumpUntilIdle());
        // A condition that is never true makes Frames run its full count: two more frames after
        // the UI is idle, for work that starts on a later frame.
        Frames([] { return false; }, 2);
        // Null when the tap opened no popup, which is why callers assert on the result before
        // using it.
        return Open<GachaVictoryPackPopup>();
    }
    // Answers the next card-pack request of the kind `has` tells with `answer`.
    void Answer(std::function<bool(const gacha::client_request&)> has, gacha::server_response answer) {
        // The predicate and the answer are captured by value, because the request arrives long
        // after this call has returned. A request of another kind gets nullopt, not this answer.
        rewards.ScriptGacha(
            [has = std::move(has),
             answer](const gacha::client_request& request) -> std::optional<gacha::server_response> {
                if (!has(request)) return std::nullopt;
                return answer;
            });
    }
    // Null until Tap has run; it then points at the row of the menu that Tap opened.
    GachaSlotsView* row = nullptr;
};

// ---- layouts -----------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    // A function instead of a list, because an unlocking slot needs an end time from the running
    // fixture's server clock, which does not exist when the table is built.
    std::function<std::vector<gacha::chest_slot>(CardPackScreens&)> slots;  // view 0 is tapped
    std::optional<gacha::chest_slot> then;  // the tapped slot's update while the popup shows
    std::uint32_t level;
    bool hasAccelerationManager;
    std::optional<bool> cycleDepleted;  // the backend's answer; none: the request gives no state
    bool adReady;
    // What shows.
    bool startUnlock;
    bool open;
    // The popup has two gem buttons: this one stands beside the ad speed-up, while `open` is for
    // the layouts without it. No row expects both.
    bool openOnSpeedUp;
    bool speedUp;
    bool timer;
    bool anotherUnlock;
    // How often the popup asked the ad backend for the cycle state, as an exact number: 0 shows
    // that a gate stopped it before asking, and 2 would be a repeated request.
    int stateRequests;
};

const std::vector<LayoutCase>& LayoutCases() {
    // Built on first use and kept, so the suite's size, the test names and the tests read one
    // table and the returned reference stays valid.
    static const std::vector<LayoutCase> cases = {
        {"locked with no slot unlocking offers the unlock",
         [](CardPackScreens&) {
             return std::vector{Locked(1, BasicPack), Free(2), Free(3)};
         },
         std::nullopt, 5, true, false, true, true, false, false, false, true, false, 0},
        {"locked while another slot unlocks offers the gems only",
         [](CardPackScreens& t) {
             // Slot 2 holds the running unlock, so slot 1 cannot start its own: its start button
             // gives way to the gem button, and the other-unlock text replaces the timer.
             return std::vector{Locked(1, BasicPack), RewardsTest::Unlocking(2, BasicPack, t.ServerIn(570)),
                                Free(3)};
         },
         std::nullopt, 5, true, false, true, false, true, false, false, false, true, 0},
        {"unlocking below the acceleration level offers the gems and asks no state",
         [](CardPackScreens& t) {
             // Differs from the live-cycle row in the level alone, 2 against 3, so the two rows
             // pin the level at which acceleration begins. Below it the speed-up is missing and
             // the state is not even requested.
             return std::vector{RewardsTest::Unlocking(1, BasicPack, t.ServerIn(570)), Free(2), Free(3)};
         },
         std::nullopt, 2, true, false, true, false, true, false, false, true, false, 0},
        {"unlocking with the ad cycle used up offers the gems",
         [](CardPackScreens& t) {
             // Level 3 passes the gate, so the state is requested once; the depleted answer then
             // leads to the plain gem button although an ad is ready.
             return std::vector{RewardsTest::Unlocking(1, BasicPack, t.ServerIn(570)), Free(2), Free(3)};
         },
         std::nullopt, 3, true, true, true, false, true, false, false, true, false, 1},
        {"unlocking with a live ad cycle offers the speed-up",
         [](CardPackScreens& t) {
             return std::vector{RewardsTest::Unlocking(1, BasicPack, t.ServerIn(570)), Free(2), Free(3)};
         },
         std::nullopt, 3, true, false, true, false, false, true, true, true, false, 1},
        {"unlocking without an acceleration ad manager offers the gems",
         [](CardPackScreens& t) {
             // The level of 9 is well past the gate, so the missing manager alone explains both
             // the absent speed-up and the 0 requests.
             return std::vector{RewardsTest::Unlocking(1, BasicPack, t.ServerIn(570)), Free(2), Free(3)};
         },
         std::nullopt, 9, false, false, true, false, true, false, false, true, false, 0},
        {"a slot that becomes ready offers the open",
         [](CardPackScreens&) {
             // The slot is tapped while locked, since a tap on a ready slot sends the open request
             // straight from the view. The ready state arrives afterwards through `then`.
             return std::vector{Locked(1, BasicPack), Free(2), Free(3)};
         },
         Unlocked(1, BasicPack), 5, true, false, true, false, true, false, false, false, false, 0},
    };
    return cases;
}

class PopupLayouts : public SlotPopup, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(PopupLayouts, FollowTheSlotStateTheLevelAndTheAdCycle) {
    const LayoutCase& row = LayoutCases()[GetParam()];
    SCOPED_TRACE(row.name);
    // The level and the ad state go in before Tap, because the popup picks its layout while it
    // opens.
    player.level = row.level;
    ads.hasAcceleration = row.hasAccelerationManager;
    ads.acceleration.adReady = row.adReady;
    // With no value in the row, the resolver's answer keeps what the fixture gave it.
    if (row.cycleDepleted) ads.acceleration.resolver.answer.IsCycleDepleted = *row.cycleDepleted;
    GachaVictoryPackPopup* popup = Tap(row.slots(*this));
    ASSERT_NE(popup, nullptr);
    if (row.then) UpdateSlot(*row.then);
    EXPECT_TRUE(Shown(popup->popupWindow));
    EXPECT_EQ(Shown(popup->startUnlockButton), row.startUnlock);
    EXPECT_EQ(Shown(popup->openButton), row.open);
    EXPECT_EQ(Shown(popup->openButtonOnSpeedUp), row.openOnSpeedUp);
    EXPECT_EQ(Shown(popup->speedUpButton), row.speedUp);
    // No layout in the table shows this button, so it is a fixed check instead of a column.
    EXPECT_FALSE(Shown(popup->startUnlockButtonOnSpeedUp));
    GachaPackPopupTimer* timer = popup->gachaPackPopupTimer.Get();
    // Both the container and the timer object must show. The other-unlock text belongs to the same
    // component, so that component can be in use while the countdown is not.
    EXPECT_EQ(Shown(timer->timerContainer) && Shown(popup->gachaPackPopupTimer), row.timer);
    EXPECT_EQ(Shown(timer->anotherUnlockText), row.anotherUnlock);
    EXPECT_EQ(ads.acceleration.resolver.requestCount, row.stateRequests);
    // Each shown button carries exactly one action.
    for (Platform::Button* button : {popup->startUnlockButton.Get(), popup->openButton->Button(),
                                     popup->openButtonOnSpeedUp->Button(), popup->speedUpButton.Get()}) {
        // Hidden buttons are skipped. The popup is laid out again on updates, and if a new layout
        // added its listener to the old one, one tap would act twice; a count of 0 would be a dead
        // button.
        if (Shown(button->GetGameObject()))
            EXPECT_EQ(button->ListenerCount(), 1u) << button->GetGameObject()->Name();
    }
}

INSTANTIATE_TEST_SUITE_P(GachaVictoryPackPopup, PopupLayouts,
                         ::testing::Range<std::size_t>(0, LayoutCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name = LayoutCases()[info.param].name;
                             for (char& c : name) {
                                 // GoogleTest accepts only letters, digits and underscores in a
                                 // parameter name, so "speed-up" becomes "speed_up". Names that
                                 // differ only in punctuation would collide. The cast matters
                                 // because isalnum is undefined for negative char values.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST_F(SlotPopup, LockedAndOpenLayoutsShowTheirTimesAndPlaces) {
    localization.texts["gacha_unlocking_takes"] = "Unlocking takes";
    GachaVictoryPackPopup* popup = Tap({Locked(1, BasicPack), Free(2), Free(3)});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Text(popup->gachaPackPopupTimer->unlockText), "Unlocking takes");
    // 900 seconds is the full unlock time of the basic pack. The unlock has not started, so the
    // timer shows that duration and stands still, as the next check confirms.
    EXPECT_EQ(popup->gachaPackPopupTimer->gachaTimer->timerText->GetText(),
              Orvex::Core::StringUtils::SecondsToTimeString(900));
    EXPECT_FALSE(popup->gachaPackPopupTimer->gachaTimer->IsCounting());

    UpdateSlot(Unlocked(1, BasicPack));
    EXPECT_TRUE(Shown(popup->openButton));
    // A ready pack costs nothing to open, so the button stays while its gem price is hidden.
    EXPECT_FALSE(Shown(popup->openButton->gemsContainer));
    // Alone in its layout, the button is centred sideways. Only x is fixed at 0; y must merely
    // differ from 0, so moving the button up or down in the prefab does not break the test.
    EXPECT_EQ(popup->openButton->GetGameObject()->LocalPosition().x, 0.0f);
    EXPECT_NE(popup->openButton->GetGameObject()->LocalPosition().y, 0.0f);
    EXPECT_FALSE(Shown(popup->gachaPackPopupTimer));
    EXPECT_TRUE(popup->IsPackOpen());
    // This is the server's slot index, which starts at 1 here, whereas Tap counts views from 0.
    EXPECT_EQ(popup->GetGachaPackSlotIndex(), 1u);
}

TEST_F(SlotPopup, TheSpeedUpStaysDimmedUntilAnAdIsReady) {
    player.level = 5;
    // With no ad ready, the speed-up still appears but cannot be used, and the popup waits for the
    // ad.
    ads.acceleration.adReady = false;
    GachaVictoryPackPopup* popup =
        Tap({RewardsTest::Unlocking(1, BasicPack, ServerIn(570)), Free(2), Free(3)});
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Shown(popup->speedUpButton));
    // The dimming is on the canvas group: half alpha for the look, not interactable so that a tap
    // has no effect.
    EXPECT_FLOAT_EQ(popup->speedUpCanvasGroup->Alpha(), 0.5f);
    EXPECT_FALSE(popup->speedUpCanvasGroup->Interactable());
    // One waiting callback is what lets the popup light the button later; more than one would
    // repeat the layout when the ad arrives.
    EXPECT_EQ(ads.acceleration.waiting.size(), 1u);

    ads.acceleration.MakeAdReady();
    Frames([] { return false; }, 2);
    EXPECT_FLOAT_EQ(popup->speedUpCanvasGroup->Alpha(), 1.0f);
    EXPECT_TRUE(popup->speedUpCanvasGroup->Interactable());
    // The ready ad's new lay-out asked for no second state.
    EXPECT_EQ(ads.acceleration.resolver.requestCount, 1);
    ASSERT_TRUE(ui.Click(popup->speedUpButton.Get()));
    ASSERT_EQ(ads.acceleration.shown.size(), 1u);
    // The ad must be shown with the reward token from the cycle state, so the state's answer has
    // to be kept until the tap.
    EXPECT_EQ(ads.acceleration.shown[0].at("token_data"), "reward-token");

    // A collected acceleration that uses the cycle up takes the speed-up away.
    ads.acceleration.resolver.ReportCycle({true});
    // No frame is pumped after the report, so the popup has to change its layout within the report
    // itself, through its subscription to the resolver.
    EXPECT_FALSE(Shown(popup->speedUpButton));
    EXPECT_TRUE(Shown(popup->openButton));
}

TEST_F(SlotPopup, ClosingEndsTheShowingsSubscriptionsAndLateAnswers) {
    player.level = 5;
    // Held before the tap, so that the state request sent on opening is still unanswered when the
    // popup closes.
    ads.acceleration.resolver.holdRequests = true;
    GachaVictoryPackPopup* popup =
        Tap({RewardsTest::Unlocking(1, BasicPack, ServerIn(570)), Free(2), Free(3)});
    ASSERT_NE(popup, nullptr);
    // One subscription to the cycle reports and one wait for an ad belong to this showing; both
    // have to be gone after the exit below.
    EXPECT_EQ(ads.acceleration.resolver.SubscriberCount(), 1u);
    EXPECT_EQ(ads.acceleration.waiting.size(), 1u);
    ASSERT_TRUE(ui.Settle(Window::GachaVictoryPackPopup()->ExitTopAsync()));
    // A subscription that outlived the showing would let a later report change a closed popup, and
    // would add up with each opening.
    EXPECT_EQ(ads.acceleration.resolver.SubscriberCount(), 0u);
    EXPECT_TRUE(ads.acceleration.waiting.empty());
    ads.acceleration.resolver.ReleaseRequests();  // the late answer changes nothing
    Frames([] { return false; }, 2);
    EXPECT_EQ(Open<GachaVictoryPackPopup>(), nullptr);
}

TEST_F(SlotPopup, TheGemPriceFallsOnBothGemButtonsWithTheTimeLeft) {
    player.level = 5;
    ads.acceleration.adReady = true;
    // 570 s left of a basic pack: ceil(9.5 min * 6 / 10) = 6 gems; 390 s: 4.
    GachaVictoryPackPopup* popup =
        Tap({RewardsTest::Unlocking(1, BasicPack, ServerIn(570)), Free(2), Free(3)});
    ASSERT_NE(popup, nullptr);
    // The price on the speed-up layout's button is only worth checking when that layout is in use,
    // so this is a precondition of the test.
    ASSERT_TRUE(popup->CanBeAccelerated());
    EXPECT_EQ(GemsOf(popup->openButtonOnSpeedUp), "6");
    // The plain button is not part of this layout, yet it is kept priced, since the popup switches
    // to it once the ad cycle is used up.
    EXPECT_EQ(GemsOf(popup->openButton), "6");
    // 570 s less 180 s leaves 390 s, or 6.5 minutes; 6.5 * 6 / 10 = 3.9, which rounds up to 4.
    AdvanceWallClock(std::chrono::seconds(180));
    // Moving the clock does not redraw anything by itself; the frames let the popup notice the new
    // time left.
    Frames([] { return false; }, 20);
    EXPECT_EQ(GemsOf(popup->openButtonOnSpeedUp), "4");
    EXPECT_EQ(GemsOf(popup->openButton), "4");
}

// Slot 2 is unlocking only so that slot 1 offers its gem button. The price must come from slot 1's
// own 900 s, giving 9, and not from the 570 s left on slot 2, which would give 6.
TEST_F(SlotPopup, ALockedSlotCostsItsFullUnlockTime) {
    // 900 s of a basic pack: 15 min * 6 / 10 = 9 gems.
    GachaVictoryPackPopup* popup =
        Tap({Locked(1, BasicPack), RewardsTest::Unlocking(2, BasicPack, ServerIn(570)), Free(3)});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GemsOf(popup->openButton), "9");
}

TEST_F(SlotPopup, TooFewGemsPublishTheCurrencyEventAndKeepThePopup) {
    std::vector<std::pair<std::string, std::int64_t>> missing;
    // Declared after the vector its handler captures by reference, so the subscription leaves
    // scope before that vector does. The second subscription below is ordered the same way.
    auto notEnough =
        Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Qbx::QbxHelperEvents::OnNotEnoughCurrencyEvent>(
            [&](const Orvex::Qbx::QbxHelperEvents::OnNotEnoughCurrencyEvent& event) {
                missing.emplace_back(event.ProductId, event.Amount);
            });
    // Keeps the number of requests already sent each time the popup announces an opening, which
    // shows where the event falls relative to the request.
    std::vector<std::size_t> requestsWhenAnnounced;
    auto announced =
        Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Gacha::PackOpenedThroughPopup>(
            [&](const Orvex::Corvalis::Events::Gacha::PackOpenedThroughPopup& event) {
                EXPECT_EQ(event.SlotIndex, 1u);
                requestsWhenAnnounced.push_back(rewards.GachaRequests().size());
            });
    Answer([](const gacha::client_request& r) { return r.has_slot_chest_break_lock_request_data(); },
           BreakLockAnswer(gacha::chest_open_response::insufficient_funds));
    GachaVictoryPackPopup* popup =
        Tap({Locked(1, BasicPack), RewardsTest::Unlocking(2, BasicPack, ServerIn(570)), Free(3)});
    ASSERT_NE(popup, nullptr);
    // Taken after Tap, because listing the slots and opening the menu may send requests of their
    // own.
    const std::size_t before = rewards.GachaRequests().size();
    ASSERT_TRUE(ui.Click(popup->openButton->Button()));
    ASSERT_TRUE(Frames([&] { return !missing.empty(); }));
    // Runs the UI to rest first; otherwise the checks below could pass simply because a wrong
    // window had not opened yet.
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_EQ(missing, (std::vector<std::pair<std::string, std::int64_t>>{{"gem", 0}}));
    // One entry equal to `before` means the event was published exactly once and ahead of the
    // break-lock request. Publishing after sending would record before + 1.
    EXPECT_EQ(requestsWhenAnnounced, std::vector<std::size_t>{before});
    // Insufficient funds is the one break-lock result tested here that bypasses the error popup:
    // the currency event takes its place and the same popup stays open for another try.
    EXPECT_EQ(Open<Corvalis::UI::GenericPopup>(), nullptr);
    EXPECT_EQ(Open<GachaVictoryPackPopup>(), popup);
    EXPECT_EQ(Open<GachaOpenPackWindow>(), nullptr);
}

// ---- failures ------------------------------------------------------------------------------

struct ErrorCase {
    const char* name;
    std::function<std::vector<gacha::chest_slot>(CardPackScreens&)> slots;
    std::optional<gacha::chest_slot> then;                      // the slot's update before the tap
    // Serves both kinds of row: it picks the request to answer, or the one whose answer is
    // withheld.
    std::function<bool(const gacha::client_request&)> request;  // the request the tap sends
    std::optional<gacha::server_response> answer;               // none: the connection closes instead
    std::function<Platform::Button*(GachaVictoryPackPopup&)> button;
    // The result name expected inside the error text; empty when no answer came, as there is no
    // result to name.
    const char* code;
};

const std::vector<ErrorCase>& ErrorCases() {
    const auto locked = [](CardPackScreens&) { return std::vector{Locked(1, BasicPack), Free(2), Free(3)}; };
    const auto lockedWhileUnlocking = [](CardPackScreens& t) {
        return std::vector{Locked(1, BasicPack), RewardsTest::Unlocking(2, BasicPack, t.ServerIn(570)),
                           Free(3)};
    };
    // Turns the tapped slot ready, so the same open button sends a slot-open request. In the rows
    // without it, that button sends a break-lock request paid in gems.
    const auto ready = std::optional<gacha::chest_slot>(Unlocked(1, BasicPack));
    const auto isUnlock = [](const gacha::client_request& r) {
        return r.has_slot_chest_unlock_request_data();
    };
    const auto isOpen = [](const gacha::client_request& r) { return r.has_slot_chest_open_request_data(); };
    const auto isBreak = [](const gacha::client_request& r) {
        return r.has_slot_chest_break_lock_request_data();
    };
    const auto unlockButton = [](GachaVictoryPackPopup& p) { return p.startUnlockButton.Get(); };
    const auto openButton = [](GachaVictoryPackPopup& p) { return p.openButton->Button(); };
    // The rows copy the lambdas above, which capture nothing, so the static table does not depend
    // on locals that end with the first call.
    static const std::vector<ErrorCase> cases = {
        {"unlock another in progress", locked, std::nullopt, isUnlock,
         UnlockAnswer(gacha::slot_chest_unlock_response::another_unlock_in_progress), unlockButton,
         "AnotherUnlockInProgress"},
        {"unlock without an answer", locked, std::nullopt, isUnlock, std::nullopt, unlockButton, ""},
        {"open of a locked slot", locked, ready, isOpen,
         SlotOpenAnswer(gacha::chest_open_response::slot_is_locked), openButton, "SlotIsLocked"},
        {"open without an answer", locked, ready, isOpen, std::nullopt, openButton, ""},
        {"break-lock error", lockedWhileUnlocking, std::nullopt, isBreak,
         BreakLockAnswer(gacha::chest_open_response::error), openButton, "Error"},
        {"break-lock of a free slot", lockedWhileUnlocking, std::nullopt, isBreak,
         BreakLockAnswer(gacha::chest_open_response::slot_is_free), openButton, "SlotIsFree"},
    };
    return cases;
}

class PopupErrors : public SlotPopup, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(PopupErrors, ShowTheAnswersResultNameInTheErrorPopup) {
    const ErrorCase& row = ErrorCases()[GetParam()];
    SCOPED_TRACE(row.name);
    // The brackets make an empty code visible: a lost connection must read "Packs failed: []",
    // which a text without them could blur.
    localization.texts["gacha_error_body"] = "Packs failed: [{0}]";
    if (row.answer) {
        Answer(row.request, *row.answer);
    } else {
        // The request is still received but gets no reply, so the popup stays in its waiting state
        // until the connection closes.
        rewards.WithholdGachaAnswers(row.request);
    }
    GachaVictoryPackPopup* popup = Tap(row.slots(*this));
    ASSERT_NE(popup, nullptr);
    if (row.then) UpdateSlot(*row.then);
    const std::size_t before = rewards.GachaRequests().size();
    ASSERT_TRUE(ui.Click(row.button(*popup)));
    if (!row.answer) {
        // The connection may close only after the request has gone out; closed sooner, the test
        // would cover a failed send instead of a lost answer.
        ASSERT_TRUE(Frames([&] { return rewards.GachaRequests().size() > before; }));
        comm->Close();
    }
    // Waits for the loading window to go as well, so an error popup that leaves it blocking the
    // screen fails the test.
    ASSERT_TRUE(Frames(
        [&] { return Open<Corvalis::UI::GenericPopup>() != nullptr && !Window::LoadingWindow()->IsOpen(); }));
    EXPECT_EQ(Open<Corvalis::UI::GenericPopup>()->body->GetText(),
              std::string("Packs failed: [") + row.code + "]");
}

INSTANTIATE_TEST_SUITE_P(GachaVictoryPackPopup, PopupErrors,
                         ::testing::Range<std::size_t>(0, ErrorCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name = ErrorCases()[info.param].name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST_F(SlotPopup, UpdatesOfOtherSlotsOrThatFreeTheSlotLeaveThePopup) {
    GachaVictoryPackPopup* popup = Tap({Locked(1, BasicPack), Locked(2, BasicPack), Free(3)});
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Shown(popup->startUnlockButton));
    // Neither update may change the layout: the first concerns another slot, and the second frees
    // the popup's own slot, which leaves nothing to lay out. The popup keeps the locked state it
    // opened with.
    UpdateSlot(Unlocked(2, BasicPack));
    UpdateSlot(Free(1));
    EXPECT_TRUE(Shown(popup->startUnlockButton));
    EXPECT_FALSE(Shown(popup->openButton));
    EXPECT_TRUE(popup->SlotInfo().IsLocked());

    // Laid out twice, the unlock button still sends one request per tap.
    UpdateSlot(Locked(1, BasicPack));
    const std::size_t before = rewards.GachaRequests().size();
    ASSERT_TRUE(ui.Click(popup->startUnlockButton.Get()));
    ASSERT_TRUE(Frames([&] { return rewards.GachaRequests().size() > before; }));
    // The wait above ends at the first new request. These frames give a second one, from a doubled
    // listener, time to appear before the exact count is checked.
    Frames([] { return false; }, 5);
    EXPECT_EQ(rewards.GachaRequests().size(), before + 1);
    EXPECT_TRUE(rewards.GachaRequests().back().has_slot_chest_unlock_request_data());
}

TEST_F(SlotPopup, TheArrowPointsAtTheTappedSlotAndStaysForAnIndexOutsideItsPositions) {
    GachaVictoryPackPopup* popup = Tap({Locked(1, BasicPack), Locked(2, BasicPack), Free(3)}, 1);
    ASSERT_NE(popup, nullptr);
    // The view index picks the position directly: view 1 goes with arrowPositions[1].
    EXPECT_EQ(popup->arrow->WorldPosition(), popup->arrowPositions[1]->WorldPosition());
    const Platform::Vector3 before = popup->arrow->WorldPosition();
    // A copy, so that SetupAsync is not handed a reference into the popup's own state.
    Orvex::Gacha::GachaSlotInfo slot = popup->SlotInfo();
    // One index past the positions and one below zero. Neither may be used to read the array; the
    // arrow keeps its place.
    static_cast<void>(popup->SetupAsync(7, slot));
    static_cast<void>(popup->SetupAsync(-1, slot));
    EXPECT_EQ(popup->arrow->WorldPosition(), before);
}

// ---- premium pack ----------------------------------------------------------------------

// The wallet service with one transaction at a time held open.
class HeldQbxService final : public Orvex::Qbx::IQbxService {
public:
    // Registers itself as the wallet for the whole process, so it has to be created before the
    // popup is used and must outlive its purchases.
    HeldQbxService() { Orvex::Qbx::QbxService::SetImplementation(this); }
    // Clears the registration, so QbxService is not left pointing at a dead object. An
    // implementation set earlier is not restored.
    ~HeldQbxService() override { Orvex::Qbx::QbxService::SetImplementation(nullptr); }
    HeldQbxService(const HeldQbxService&) = delete;
    HeldQbxService& operator=(const HeldQbxService&) = delete;

    // The handler is dropped and the subscription is empty, so the premium popup cannot learn of a
    // purchase through wallet updates in this test.
    [[nodiscard]] Platform::Subscription OnUpdateEvent(Orvex::Qbx::OnUpdateEventHandler) override {
        return {};
    }
    [[nodiscard]] const Orvex::Qbx::TransactionForProductCallback& DefaultTransactionCallback()
        const override {
        return callback;
    }
    void SetDefaultTransactionCallback(Orvex::Qbx::TransactionForProductCallback value) override {
        callback = std::move(value);
    }
    [[nodiscard]] bool CanPerformTransaction(const Orvex::Qbx::TransactionPtr&,
                                             Orvex::Qbx::TransactionErrorPtr&) override {
        return true;
    }
    [[nodiscard]] bool HasTransactionReachedLimit(const Orvex::Qbx::TransactionPtr&,
                                                  Orvex::Qbx::TransactionErrorPtr&) override {
        return false;
    }
    [[nodiscard]] bool TryGetRealPriceStringForProduct(const std::string&, std::string& price) override {
        price.clear();
        return false;
    }
    [[nodiscard]] Platform::Task<Orvex::Qbx::QbxUpdate> StartTransaction(
        Orvex::Qbx::TransactionPtr transaction, std::optional<Orvex::Qbx::AssociatedData>) override {
        // Records the name before returning, so a start can be counted while its task is still
        // pending. A null transaction is recorded as an empty name.
        started.push_back(transaction != nullptr ? transaction->Name() : std::string());
        // Each start gets a fresh completion source, so Finish ends the latest transaction only; a
        // second start would abandon an unfinished first one.
        held = Platform::TaskCompletionSource<Orvex::Qbx::QbxUpdate>();
        return held.GetTask();
    }
    [[nodiscard]] Platform::Task<Orvex::Qbx::RegisterResult> RegisterInAppSkus(
        std::optional<std::vector<Orvex::Qbx::TransactionPtr>>) override {
        // Fails through the task and not by throwing here, so the error reaches whoever awaits it.
        return Platform::Task<Orvex::Qbx::RegisterResult>::FromException(
            std::make_exception_ptr(std::runtime_error("not used")));
    }
    // The update is empty because the test depends on the purchase ending, not on what it brought.
    void Finish() { held.TrySetResult(Orvex::Qbx::QbxUpdate(nullptr, std::nullopt, nullptr, std::nullopt)); }

    std::vector<std::string> started;
    Platform::TaskCompletionSource<Orvex::Qbx::QbxUpdate> held;
    Orvex::Qbx::TransactionForProductCallback callback;
};

TEST_F(CardPackScreens, ThePremiumPopupBuysOnceAtATimeAndClosesOnItsOwnTransactionOnly) {
    const Orvex::Gacha::GachaPackPremium* pack = Orvex::Gacha::GachaPack::PackPremiumSuper();
    ASSERT_NE(pack, nullptr);
    // The wallet log and the closing event are both compared by this id; an empty one would make
    // those checks meaningless.
    ASSERT_FALSE(pack->TransactionId().empty());
    // Enough gems for any premium pack.
    Hold({{"gem", 1000000}});
    // Created after the gems are held and before the popup opens, so the purchases below go to it.
    HeldQbxService wallet;

    ASSERT_TRUE(ui.Settle(service->OpenGachaPremiumPackPopup(*pack)));
    auto* popup = Open<Corvalis::UI::GachaPremiumPackPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GemsOf(popup->openButton), std::to_string(pack->GetPremiumPackCost()));

    ASSERT_TRUE(ui.Click(popup->openButton->Button()));
    // The first purchase is still held, so this second tap must be ignored; the log below still
    // has a single entry.
    ASSERT_TRUE(ui.Click(popup->openButton->Button()));
    EXPECT_EQ(wallet.started, std::vector<std::string>{pack->TransactionId()});
    EXPECT_TRUE(popup->IsPurchasing());
    wallet.Finish();
    // The purchase flag drops only when the popup's continuation runs, which takes frames after
    // Finish.
    ASSERT_TRUE(Frames([&] { return !popup->IsPurchasing(); }));
    ASSERT_TRUE(ui.Click(popup->openButton->Button()));
    EXPECT_EQ(wallet.started.size(), 2u);

    auto& bus = Orvex::Core::EventDispatcher<>::GlobalInstance();
    // Another product's success must leave the popup open, since the event goes out on a bus
    // shared by the whole program.
    bus.Publish("TransactionPendingSuccessEvent",
                Orvex::Core::ObjectArray{std::string("another_transaction")});
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_EQ(Open<Corvalis::UI::GachaPremiumPackPopup>(), popup);
    bus.Publish("TransactionPendingSuccessEvent",
                Orvex::Core::ObjectArray{std::string(pack->TransactionId())});
    ASSERT_TRUE(ui.PumpUntilIdle());
    // The second purchase is still held at this point, so the close comes from the event with the
    // matching id and not from the wallet's task ending.
    EXPECT_EQ(Open<Corvalis::UI::GachaPremiumPackPopup>(), nullptr);
    // Ends the second purchase while `wallet` still exists, so its task is not left pending when
    // the service is destroyed.
    wallet.Finish();
}

// ---- contents --------------------------------------------------------------------------

struct ContentsCase {
    const char* name;
    Orvex::Gacha::GachaPackContents contents;
    std::string cards;
    std::optional<std::string> coins;  // none: hidden
    std::optional<std::string> gems;
    bool rarities;
    // An empty value means that the rarity's own container is hidden. The three are compared only
    // when the whole block shows.
    std::optional<std::string> common, rares, epics;
};

TEST_F(CardPackScreens, PopupContentsFormatTheirRanges) {
    using Contents = Orvex::Gacha::GachaPackContents;
    const auto contents = [](int cards, int common, int rare, int epic,
                             std::optional<std::pair<int, int>> coins,
                             std::optional<std::pair<int, int>> gems) {
        Contents c;
        c.CardAmount = cards;
        c.CommonCardAmount = common;
        c.RareCardAmount = rare;
        c.EpicCardAmount = epic;
        c.MinMaxCoins = coins;
        c.MinMaxGems = gems;
        return c;
    };
    // The rows cover the edges: ends of 50 and 50 collapse to "Coins 50", 50 and 120 give "Coins
    // 50-120", gems of 0 to 0 are hidden just like no gems, and a rarity count of 0 hides that
    // rarity.
    const ContentsCase cases[] = {
        {"no guarantees hide the rarity block", contents(3, 0, 0, 0, std::nullopt, std::nullopt), "Cards: 3",
         std::nullopt, std::nullopt, false, std::nullopt, std::nullopt, std::nullopt},
        {"equal coin ends show one amount", contents(5, 2, 0, 1, std::pair{50, 50}, std::pair{1, 5}),
         "Cards: 5", "Coins 50", "Gems 1-5", true, "x2", std::nullopt, "x1"},
        {"a coin range shows both ends", contents(2, 0, 1, 0, std::pair{50, 120}, std::pair{0, 0}),
         "Cards: 2", "Coins 50-120", std::nullopt, true, std::nullopt, "x1", std::nullopt},
    };
    for (const ContentsCase& row : cases) {
        SCOPED_TRACE(row.name);
        Platform::GameObject* popupTemplate =
            Platform::Prefab::LoadTemplate(CardPackScreenTemplates::VictoryPackPopupId);
        Platform::GameObject* copy = Platform::Prefab::Instantiate(popupTemplate);
        // The copy stands on its own, so the loaded template can go at once and does not pile up
        // over the rows.
        Platform::Object::DestroyImmediate(popupTemplate);
        auto* shown = copy->GetComponentInChildren<Corvalis::UI::GachaPackPopupContents>(true);
        shown->Setup(row.contents);
        EXPECT_EQ(Text(shown->cardsText), row.cards);
        EXPECT_EQ(Shown(shown->coinsContainer), row.coins.has_value());
        if (row.coins) EXPECT_EQ(Text(shown->coinsText), *row.coins);
        EXPECT_EQ(Shown(shown->gemsContainer), row.gems.has_value());
        if (row.gems) EXPECT_EQ(Text(shown->gemsText), *row.gems);
        EXPECT_EQ(Shown(shown->rarityCardsContainer), row.rarities);
        // With the block hidden, the state of the containers inside it does not matter and is left
        // unchecked.
        if (row.rarities) {
            EXPECT_EQ(Shown(shown->commonContainer), row.common.has_value());
            if (row.common) EXPECT_EQ(Text(shown->commonText), *row.common);
            EXPECT_EQ(Shown(shown->raresContainer), row.rares.has_value());
            if (row.rares) EXPECT_EQ(Text(shown->raresText), *row.rares);
            EXPECT_EQ(Shown(shown->epicsContainer), row.epics.has_value());
            if (row.epics) EXPECT_EQ(Text(shown->epicsText), *row.epics);
        }
        // A fresh copy for each row keeps one row's visibility and texts from leaking into the
        // next.
        Platform::Object::DestroyImmediate(copy);
    }
}

}  // namespace
}  // namespace CardPackScreensTest
