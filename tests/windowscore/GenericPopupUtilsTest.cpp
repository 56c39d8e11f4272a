/*
 * Opens the ready-made popups of GenericPopupUtils and checks their texts, visible buttons, layer,
 * way of entering and reaction to a click on confirm. A table drives most of this: each row opens
 * one popup over a window already on its layer, so that replacing and stacking give different
 * results. The fixture registers ConnectState as the connecting state and a recording application
 * shell, both global, and its destructor removes them. The other tests follow single popups
 * through a state change, an exit click or the back button, and reach them through the interfaces
 * that GameWindowServices implements.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeindex>

#include "WindowsCoreFixture.h"
#include "platform/util/ApplicationShell.h"
#include "platform/util/Exceptions.h"
#include "ui/UIType.h"
#include "windowscore/GameWindowServices.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/GenericPopupUtils.h"
#include "windowscore/Window.h"

using Corvalis::UI::CriticalPopup;
using Corvalis::UI::GameUILayers;
using Corvalis::UI::GenericPopup;
using Corvalis::UI::GenericPopupUtils;
using Orvex::UI::UIType;
namespace Characters = Corvalis::Characters;
namespace Match = Corvalis::Match;
using namespace WindowsCoreTests;

namespace {

// A missing button and an inactive one both read as not shown; the handle has to be tested first,
// as the second half dereferences it.
bool ButtonShown(const Platform::Handle<Platform::Button>& button) {
    return button && button->GetGameObject()->ActiveSelf();
}

// The button must exist, so the table test asserts that confirm is shown before it reads the
// label.
std::string ButtonLabel(const Platform::Handle<Platform::Button>& button) {
    return button->GetGameObject()->GetComponentInChildren<Platform::TextComponentBase>(true)->GetText();
}

class StandardPopups : public WindowsCoreTest {
protected:
    // The first text has a complete placeholder, so "SlotLocked" gives "Packs failed: SlotLocked".
    // The second is left unclosed on purpose of the free coins row, which expects "Coins: {0" back
    // unchanged.
    StandardPopups()
        : WindowsCoreTest(
              {{"gacha_error_body", "Packs failed: {0}"}, {"free_coins_error_body", "Coins: {0"}}) {
        GenericPopupUtils::SetConnectingState(std::type_index(typeid(ConnectState)));
        Platform::ApplicationShell::SetCurrent(&shell);
    }
    // The destructor's body runs before the members are destroyed, so the global shell pointer is
    // cleared while the shell still exists.
    ~StandardPopups() override {
        GenericPopupUtils::SetConnectingState(std::nullopt);
        Platform::ApplicationShell::SetCurrent(nullptr);
    }

    // Finds critical popups too, because CriticalPopup passes the cast to GenericPopup. Null means
    // an empty layer or a top window of another kind, such as the plain PopupWindow.
    GenericPopup* Top(GameUILayers layer) {
        auto windows = manager().GetInstancesOnLayer(layer);
        return windows.empty() ? nullptr : dynamic_cast<GenericPopup*>(windows.back().Get());
    }
    // Empties both layers that the table uses. A failed assertion here ends only this helper, not
    // the calling test.
    void ClearPopups() {
        auto all = manager().ExitAllAsync({GameUILayers::Popup, GameUILayers::Critical});
        ASSERT_TRUE(ui.Settle(all));
    }

    Platform::RecordingApplicationShell shell;

public:
    // Public because the lambdas in the tests change the counters through a StandardPopups
    // reference, which protected access would not allow from a derived test class.
    int confirms = 0;
    int exits = 0;
};

// Names the result that a click on confirm must have, and selects the matching check at the end of
// each table row.
enum class Confirm { RunsCallback, ClosesPopup, QuitsApplication };

// One row of the table. The replaces flag says whether the window that was on top is gone
// afterwards, and closesWithConnecting whether the popup carries a closing state at all; which
// state it is gets tested separately.
struct StandardCase {
    const char* name;
    std::function<Platform::Task<void>(StandardPopups&)> open;
    bool replaces;
    GameUILayers layer;
    const char* title;
    const char* body;
    const char* confirmText;
    const char* cancelText;  // null: no cancel button
    bool exitShown;
    bool closesWithConnecting;
    Confirm confirm;
};

}  // namespace

// Every standard popup through the window manager: its texts, its buttons,
// whether it replaces the top of its layer or stacks on it, its closing
// state and what its confirm button does.
TEST_F(StandardPopups, EachOpensWithItsKeysButtonsAndClosingState) {
    // Makes a callback for a given fixture. The returned lambda refers to the fixture itself, not
    // to anything local to this call, so the popup can run it later.
    auto count = [](StandardPopups& t) { return [&t] { ++t.confirms; }; };
    auto exit = [](StandardPopups& t) {
        return [&t] {
            ++t.exits;
            GenericPopupUtils::ExitPopup();
        };
    };
    // The three currency rows show how the product picks the body: "coin" and "gem" have their own
    // key, while "energy" falls back to "not_enough_funds", the same key as the title. Most of the
    // texts expected here are bare keys, because the fixture defines only two texts.
    const StandardCase cases[] = {
        {"generic error", [](StandardPopups&) { return GenericPopupUtils::EnterGenericErrorPopup(); }, false,
         GameUILayers::Popup, "generic_error_title", "generic_error_body", "ok_button", nullptr, false, false,
         Confirm::ClosesPopup},
        {"gacha error",
         [count](StandardPopups& t) {
             return GenericPopupUtils::EnterGachaErrorPopup(count(t), "SlotLocked");
         },
         true, GameUILayers::Popup, "gacha_error_title", "Packs failed: SlotLocked", "ok_button", nullptr,
         false, false, Confirm::RunsCallback},
        {"free coins error (a text that does not format shows as it is)",
         [count](StandardPopups& t) {
             return GenericPopupUtils::EnterFreeCoinsErrorPopup(count(t), "Expired");
         },
         true, GameUILayers::Popup, "free_coins_error_title", "Coins: {0", "ok_button", nullptr, false, false,
         Confirm::RunsCallback},
        {"reconnect", [count](StandardPopups& t) { return GenericPopupUtils::EnterReconnectPopup(count(t)); },
         true, GameUILayers::Critical, "reconnect_title", "reconnect_info", "reconnect_button", nullptr,
         false, true, Confirm::RunsCallback},
        {"connection error", [](StandardPopups&) { return GenericPopupUtils::EnterConnectionErrorPopup(); },
         true, GameUILayers::Popup, "connection_failed", "please_try_again", "ok_button", nullptr, false,
         true, Confirm::ClosesPopup},
        {"user in deletion", [](StandardPopups&) { return GenericPopupUtils::EnterUserInDeletionPopup(); },
         true, GameUILayers::Popup, "login_error", "account_in_deletion", "ok_button", nullptr, false, false,
         Confirm::ClosesPopup},
        {"upgrade failed",
         [count, exit](StandardPopups& t) {
             // Supplying an exit action is what makes the exit button appear in this row; the
             // third argument becomes the body.
             return GenericPopupUtils::EnterUpgradeFailedPopUp(count(t), exit(t), "not_upgradable");
         },
         true, GameUILayers::Popup, "not_enough_funds", "not_upgradable", "ok_button", nullptr, true, false,
         Confirm::RunsCallback},
        {"not enough coins",
         [](StandardPopups&) { return GenericPopupUtils::EnterNotEnoughCurrencyError("coin"); }, true,
         GameUILayers::Popup, "not_enough_funds", "not_enough_coins_title", "ok_button", nullptr, false,
         false, Confirm::ClosesPopup},
        {"not enough gems",
         [](StandardPopups&) { return GenericPopupUtils::EnterNotEnoughCurrencyError("gem"); }, true,
         GameUILayers::Popup, "not_enough_funds", "not_enough_gems_title", "ok_button", nullptr, false, false,
         Confirm::ClosesPopup},
        {"not enough of another product",
         [](StandardPopups&) { return GenericPopupUtils::EnterNotEnoughCurrencyError("energy"); }, true,
         GameUILayers::Popup, "not_enough_funds", "not_enough_funds", "ok_button", nullptr, false, false,
         Confirm::ClosesPopup},
        {"social login error",
         [count, exit](StandardPopups& t) {
             return GenericPopupUtils::EnterSocialLoginErrorPopUpAsync(count(t), exit(t), "login_cancel");
         },
         false, GameUILayers::Popup, "login_error", "login_cancel", "ok_button", nullptr, true, false,
         Confirm::RunsCallback},
        {"logged in elsewhere",
         [count](StandardPopups& t) { return GenericPopupUtils::EnterLoggedInElsewherePopup(count(t)); },
         true, GameUILayers::Popup, "reconnect_title", "login_elsewhere", "ok_button", nullptr, false, false,
         Confirm::RunsCallback},
        {"soft upgrade",
         [count](StandardPopups& t) { return GenericPopupUtils::EnterSoftUpgradePopup(count(t)); }, true,
         GameUILayers::Popup, "soft_upgrade_tittle", "soft_upgrade_body", "soft_force_upgrade_button",
         nullptr, true, false, Confirm::RunsCallback},
        {"force upgrade",
         [count](StandardPopups& t) { return GenericPopupUtils::EnterForceUpgradePopup(count(t)); }, true,
         GameUILayers::Popup, "soft_upgrade_tittle", "force_upgrade_body", "soft_force_upgrade_button",
         nullptr, false, false, Confirm::RunsCallback},
        {"ad failed", [](StandardPopups&) { return GenericPopupUtils::EnterShowAdFailedPopup(); }, true,
         GameUILayers::Popup, "ad_not_found", "ad_unavailable_try_again", "ok_button", nullptr, false, false,
         Confirm::ClosesPopup},
        {"application exit",
         [](StandardPopups&) {
             // This call returns no task, so a completed one stands in for it. Settling that says
             // nothing about the popup, which is why the loop also pumps until idle before it
             // looks for the window.
             GenericPopupUtils::EnterApplicationExitPopup();
             return Platform::Task<void>::CompletedTask();
         },
         false, GameUILayers::Popup, "exit", "leave_game_confirmation", "yes", "no", false, false,
         Confirm::QuitsApplication},
        {"confirmation",
         [count](StandardPopups& t) {
             // The caller's title and body have no entry in the text table and show as they were
             // passed.
             return GenericPopupUtils::EnterConfirmationPopup("Sure?", "Really", count(t));
         },
         false, GameUILayers::Popup, "Sure?", "Really", "yes", "no", false, false, Confirm::RunsCallback},
    };
    for (const StandardCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Popups whose confirm only runs a callback are still open after their row, so the layers
        // are emptied before the next one.
        ClearPopups();
        confirms = exits = 0;
        shell.quitCount = 0;
        // A window already on top of the popup's layer.
        auto under = c.layer == GameUILayers::Critical ? manager().EnterAsync<CriticalWindow>()
                                                       : manager().EnterAsync<PopupWindow>();
        ASSERT_TRUE(ui.Settle(under));
        auto open = c.open(*this);
        ASSERT_TRUE(ui.Settle(open));
        ASSERT_TRUE(ui.PumpUntilIdle());

        const UIType underType =
            c.layer == GameUILayers::Critical ? UIType::Of<CriticalWindow>() : UIType::Of<PopupWindow>();
        // For example, the generic error is pushed, so PopupWindow remains open below it, while
        // the reconnect popup replaces the CriticalWindow on its layer.
        EXPECT_EQ(manager().IsUIOpen(underType), !c.replaces) << "replace or push";
        GenericPopup* popup = Top(c.layer);
        ASSERT_NE(popup, nullptr);
        // Both sides are conditions, so this fails for a plain popup on the critical layer as well
        // as for a critical popup on the normal one.
        EXPECT_EQ(c.layer == GameUILayers::Critical, dynamic_cast<CriticalPopup*>(popup) != nullptr);
        EXPECT_EQ(popup->title->GetText(), c.title);
        EXPECT_EQ(popup->body->GetText(), c.body);
        ASSERT_TRUE(ButtonShown(popup->confirmButton));
        EXPECT_EQ(ButtonLabel(popup->confirmButton), c.confirmText);
        EXPECT_EQ(ButtonShown(popup->cancelButton), c.cancelText != nullptr);
        if (c.cancelText != nullptr) EXPECT_EQ(ButtonLabel(popup->cancelButton), c.cancelText);
        EXPECT_EQ(ButtonShown(popup->exitButton), c.exitShown);
        EXPECT_EQ(popup->StateToCloseOn().has_value(), c.closesWithConnecting);

        // The click may destroy the popup, so the raw pointer is not used after it; the handle can
        // be tested first.
        Platform::Handle<GenericPopup> held(popup);
        ASSERT_TRUE(ui.Click(popup->confirmButton.Get()));
        switch (c.confirm) {
            case Confirm::RunsCallback:
                EXPECT_EQ(confirms, 1);
                // The type is taken from the object, because the reconnect popup is a
                // CriticalPopup behind a GenericPopup pointer.
                EXPECT_TRUE(held && manager().IsUIOpen(UIType::Of(*held.Get())))
                    << "the action leaves it open";
                break;
            case Confirm::ClosesPopup:
                // After the popup closes, a replaced window leaves nothing and a stacked one
                // leaves the window below. The connection error therefore expects 0 and the
                // generic error 1.
                EXPECT_EQ(manager().GetTotalInstancesOfLayers({c.layer}), c.replaces ? 0 : 1);
                break;
            case Confirm::QuitsApplication:
                // The recording shell counts the request to quit, so the test process keeps
                // running.
                EXPECT_EQ(shell.quitCount, 1);
                break;
        }
    }
}

// Both connecting popups close the generic popup's layer when the
// connecting state ends: the connection-error popup goes; the reconnect
// popup, on the critical layer, stays for the player to press (the
// connection may have been lost just as the state ended).
TEST_F(StandardPopups, TheConnectingStatesEndClosesTheConnectionErrorButNotTheReconnectPopup) {
    // The connecting state is entered before the popups open, so that the change to MenuState
    // below really ends it while both are waiting.
    EnterState<ConnectState>();
    auto reconnect = GenericPopupUtils::EnterReconnectPopup([] {});
    ASSERT_TRUE(ui.Settle(reconnect));
    auto error = GenericPopupUtils::EnterConnectionErrorPopup();
    ASSERT_TRUE(ui.Settle(error));
    ASSERT_TRUE(manager().IsUIOpen(UIType::Of<CriticalPopup>()));
    ASSERT_TRUE(manager().IsUIOpen(UIType::Of<GenericPopup>()));
    EnterState<MenuState>();
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(manager().IsUIOpen(UIType::Of<CriticalPopup>()));
    // The popup layer is empty because the connection error was its only window.
    EXPECT_EQ(manager().GetTotalInstancesOfLayers({GameUILayers::Popup}), 0);
}

TEST_F(StandardPopups, SoftUpgradesExitClosesThenRunsTheCloseAction) {
    int closed = 0;
    // The second callback belongs to the exit button. Closing the popup is not part of that
    // callback, so the popup must do it itself on the same click.
    auto open = GenericPopupUtils::EnterSoftUpgradePopup([] {}, [&] { ++closed; });
    ASSERT_TRUE(ui.Settle(open));
    GenericPopup* popup = Top(GameUILayers::Popup);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(ui.Click(popup->exitButton.Get()));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(manager().IsUIOpen(UIType::Of<GenericPopup>()));
}

TEST_F(StandardPopups, TheBackButtonCancelsTheExitQuestionButLeavesTheForceUpgrade) {
    // There is no task to settle here, so the test pumps until the popup has arrived.
    GenericPopupUtils::EnterApplicationExitPopup();
    ASSERT_TRUE(ui.PumpUntilIdle());
    GenericPopup* question = Top(GameUILayers::Popup);
    ASSERT_NE(question, nullptr);
    // The press counts as the "no" answer: the popup handles it and closes, and the shell records
    // no request to quit.
    EXPECT_TRUE(question->TryCustomBackButtonBehaviour());
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_FALSE(manager().IsUIOpen(UIType::Of<GenericPopup>()));
    EXPECT_EQ(shell.quitCount, 0);

    int stores = 0;
    auto force = GenericPopupUtils::EnterForceUpgradePopup([&] { ++stores; });
    ASSERT_TRUE(ui.Settle(force));
    // The force upgrade has neither a cancel nor an exit button, so it reports the press as not
    // handled and does not run its store callback.
    EXPECT_FALSE(Top(GameUILayers::Popup)->TryCustomBackButtonBehaviour()) << "the layer rule decides";
    EXPECT_EQ(stores, 0);
}

TEST_F(StandardPopups, TheLowerLibrariesSeamsReachThePopupsAndEntries) {
    Corvalis::UI::GameWindowServices services;
    // Calls go through the interface types, so this compiles only while GameWindowServices
    // implements both of them.
    Characters::IUpgradePopups& popups = services;
    int confirmed = 0;
    // This call returns nothing to wait on either. The exit callback closes the popup itself, so
    // the click below tests that it reaches the exit button.
    popups.EnterUpgradeFailedPopUp([&] { ++confirmed; }, [] { GenericPopupUtils::ExitPopup(); },
                                   "cant_perform_upgrade");
    ASSERT_TRUE(ui.PumpUntilIdle());
    GenericPopup* popup = Top(GameUILayers::Popup);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->body->GetText(), "cant_perform_upgrade");
    ASSERT_TRUE(ui.Click(popup->exitButton.Get()));
    EXPECT_FALSE(manager().IsUIOpen(UIType::Of<GenericPopup>()));

    Match::IRewardsWindowEntry& rewards = services;
    // An empty argument makes the call return a task that has already failed, without a frame
    // being run. The exception is not thrown by the call but comes out when the result is read.
    auto refused = rewards.ReplaceTopAsyncWithParameters({});
    ASSERT_TRUE(refused.IsFaulted());
    EXPECT_THROW(refused.GetResult(), Platform::ArgumentNullException);
}
