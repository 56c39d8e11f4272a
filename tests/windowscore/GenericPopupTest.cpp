/*
 * Tests the generic popup and its critical, scrolling and skinned forms by opening them through
 * the window manager and reading their texts, buttons and images. Each open helper passes the info
 * to SetupAsync while the window is entering, waits for it to settle and returns the top window of
 * the layer. The actions given to a popup only raise counters in the fixture, so a popup stays
 * open after a click and tests close it through the manager when they need an empty layer. Changes
 * of application state drive the tests of automatic closing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "WindowsCoreFixture.h"
#include "platform/engine/GameObject.h"
#include "ui/UIType.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/GenericPopupSkin.h"
#include "windowscore/GenericPopupUtils.h"
#include "windowscore/Window.h"

using Corvalis::UI::CollectionGenericPopupInfo;
using Corvalis::UI::CriticalPopup;
using Corvalis::UI::GameUILayers;
using Corvalis::UI::GenericPopup;
using Corvalis::UI::GenericPopupInfo;
using Corvalis::UI::GenericPopupSkin;
using Corvalis::UI::GenericPopupWithScroll;
using Corvalis::UI::Window;
using Orvex::UI::UIType;
using namespace WindowsCoreTests;

namespace {

// The handle is tested first, so a popup without this button reads as hidden instead of causing a
// null access.
bool Shown(const Platform::Handle<Platform::Button>& button) {
    return button && button->GetGameObject()->ActiveSelf();
}

// Needs an existing button with a text component below it; neither is checked here.
std::string Label(const Platform::Handle<Platform::Button>& button) {
    return button->GetGameObject()->GetComponentInChildren<Platform::TextComponentBase>(true)->GetText();
}

class GenericPopupTest : public WindowsCoreTest {
protected:
    // Only these two keys have a text. Other keys show as themselves, which is why the skin test
    // expects a label of "ok_button".
    GenericPopupTest()
        : WindowsCoreTest({{"generic_error_title", "Oops"}, {"generic_error_body", "It broke"}}) {}

    // Opens class T pushed onto its layer, set up with `info`; the new popup.
    template <class T = GenericPopup>
    T* Open(GenericPopupInfo info) {
        // The entering callback keeps the info alive through shared ownership, since SetupAsync
        // receives it by reference.
        auto shared = std::make_shared<GenericPopupInfo>(std::move(info));
        auto open =
            Window::EnterAsyncWithParameters<T>([shared](T* popup) { return popup->SetupAsync(*shared); });
        EXPECT_TRUE(ui.Settle(open));
        return Top<T>();
    }
    // Keeps the info in its own type up to SetupAsync, so that the set-up from a skin is the one
    // that runs.
    template <class T = GenericPopup>
    T* OpenSkinned(CollectionGenericPopupInfo info) {
        auto shared = std::make_shared<CollectionGenericPopupInfo>(std::move(info));
        auto open =
            Window::EnterAsyncWithParameters<T>([shared](T* popup) { return popup->SetupAsync(*shared); });
        EXPECT_TRUE(ui.Settle(open));
        return Top<T>();
    }
    // Takes the last window on T's layer, which is the newest when several are stacked. The result
    // is null for an empty layer and also when the top window is of another class.
    template <class T>
    T* Top() {
        auto windows = manager().GetInstancesOnLayer(manager().GetLayerOfUI<T>());
        return windows.empty() ? nullptr : dynamic_cast<T*>(windows.back().Get());
    }
    int OnLayer(GameUILayers layer) { return manager().GetTotalInstancesOfLayers({layer}); }

    int confirms = 0;
    int cancels = 0;
    int exits = 0;
    // These capture the fixture, so copies held by a popup raise the same counters that the test
    // reads.
    std::function<void()> confirm = [this] { ++confirms; };
    std::function<void()> cancel = [this] { ++cancels; };
    std::function<void()> exit = [this] { ++exits; };
};

}  // namespace

TEST_F(GenericPopupTest, ShowsItsTextsAndOnlyTheButtonsWithAnAction) {
    GenericPopupInfo info;
    info.TitleText = "Title";
    info.BodyText = "Body";
    info.ConfirmButtonText = "Sure";
    // There is a text for cancel but no callback, and the button must stay hidden: the action
    // decides whether a button shows, not its label.
    info.CancelButtonText = "never shown";
    info.ConfirmCallback = confirm;
    GenericPopup* popup = Open(info);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title->GetText(), "Title");
    EXPECT_EQ(popup->body->GetText(), "Body");
    EXPECT_TRUE(Shown(popup->confirmButton));
    EXPECT_EQ(Label(popup->confirmButton), "Sure");
    EXPECT_FALSE(Shown(popup->cancelButton));
    EXPECT_FALSE(Shown(popup->exitButton));

    // A button only runs its action; the popup stays open.
    ASSERT_TRUE(ui.Click(popup->confirmButton.Get()));
    EXPECT_EQ(confirms, 1);
    EXPECT_TRUE(Window::GenericPopup()->IsOpen());
}

// Calls the popup's own handling directly, without the back button handler, so the return value
// shows whether the press would be passed on to the layer's rule. With both actions set, cancel
// wins and exit is not run as well: the first case expects 1 and 0.
TEST_F(GenericPopupTest, TheBackButtonPressesCancelThenExitButNeverConfirm) {
    struct Case {
        const char* name;
        bool withConfirm, withCancel, withExit;
        bool handled;
        int cancels, exits;
    };
    const Case cases[] = {
        {"cancel and exit", true, true, true, true, 1, 0},
        {"exit only", true, false, true, true, 0, 1},
        {"confirm only", true, false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counters belong to the fixture and would otherwise add up over the cases.
        confirms = cancels = exits = 0;
        GenericPopupInfo info;
        if (c.withConfirm) info.ConfirmCallback = confirm;
        if (c.withCancel) info.CancelCallback = cancel;
        if (c.withExit) info.ExitCallback = exit;
        GenericPopup* popup = Open(info);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->TryCustomBackButtonBehaviour(), c.handled);
        EXPECT_EQ(confirms, 0);
        EXPECT_EQ(cancels, c.cancels);
        EXPECT_EQ(exits, c.exits);
        // The actions only count and leave the popup open, so it is removed here to let the next
        // case start without it.
        auto close = manager().ExitTopAsync({GameUILayers::Popup});
        ASSERT_TRUE(ui.Settle(close));
    }
}

TEST_F(GenericPopupTest, ExitRemovesTheButtonListenersAndASecondSetUpKeepsHiddenButtonsHidden) {
    // The first set-up has only a confirm action, so it hides the cancel and exit buttons. The
    // second supplies all three actions to the same popup, and the two buttons still stay hidden.
    GenericPopupInfo first;
    first.ConfirmCallback = confirm;
    GenericPopup* popup = Open(first);
    ASSERT_NE(popup, nullptr);
    GenericPopupInfo second;
    second.ConfirmCallback = confirm;
    second.CancelCallback = cancel;
    second.ExitCallback = exit;
    popup->Setup(second);
    EXPECT_FALSE(Shown(popup->cancelButton)) << "set-up never shows a hidden button again";
    EXPECT_FALSE(Shown(popup->exitButton));
    // Both set-ups attach the confirm action to the same button. If the second kept the listener
    // of the first, this single click would count 2.
    ASSERT_TRUE(ui.Click(popup->confirmButton.Get()));
    EXPECT_EQ(confirms, 1) << "one action per press after a second set-up";

    // The handle is copied while the popup is still there, because the popup pointer must not be
    // used after the exit. The button may be gone with its window, so the listener count is read
    // only if the handle still holds.
    Platform::Handle<Platform::Button> confirmButton = popup->confirmButton;
    auto close = manager().ExitTopAsync({GameUILayers::Popup});
    ASSERT_TRUE(ui.Settle(close));
    if (confirmButton) EXPECT_EQ(confirmButton->ListenerCount(), 0u);
}

TEST_F(GenericPopupTest, ASkinnedPopupShowsTheSkinsLocalizedKeysAndPicturesWithoutExit) {
    CollectionGenericPopupInfo info;
    info.Skin = Platform::Handle<GenericPopupSkin>(GenericPopupSkin::GenericError());
    info.ConfirmCallback = confirm;
    GenericPopup* popup = OpenSkinned(info);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title->GetText(), "Oops");
    EXPECT_EQ(popup->body->GetText(), "It broke");
    EXPECT_EQ(Label(popup->confirmButton), "ok_button");
    EXPECT_FALSE(Shown(popup->cancelButton));
    EXPECT_FALSE(Shown(popup->exitButton)) << "a skin gives no exit action";
    EXPECT_FALSE(popup->StateToCloseOn().has_value());

    // Opened while the first popup is still there. This skin supplies a picture for the cancel
    // button but none for confirm, so only the cancel image changes.
    CollectionGenericPopupInfo revoke;
    revoke.Skin = Platform::Handle<GenericPopupSkin>(GenericPopupSkin::Revoke());
    revoke.ConfirmCallback = confirm;
    revoke.CancelCallback = cancel;
    auto* scrolling = OpenSkinned<GenericPopupWithScroll>(revoke);
    ASSERT_NE(scrolling, nullptr);
    EXPECT_EQ(scrolling->scrollRect->verticalNormalizedPosition, 1.0f);
    ASSERT_NE(scrolling->cancelButtonImage->GetSprite(), nullptr);
    EXPECT_EQ(scrolling->cancelButtonImage->GetSprite()->Name(), "Buttons/red");
    EXPECT_EQ(scrolling->confirmButtonImage->GetSprite(), nullptr) << "the template's picture stays";
    EXPECT_EQ(Label(scrolling->cancelButton), "revoke_button");
}

TEST_F(GenericPopupTest, ASkinnedSetUpWithoutSkinLogsTheErrorAndStops) {
    // The first member is an empty skin handle. Set-up stops before it touches texts or listeners,
    // although both actions were supplied, so the confirm button shows as in the template but does
    // nothing. The window itself still opens.
    GenericPopup* popup = OpenSkinned(CollectionGenericPopupInfo{{}, confirm, cancel});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
              std::vector<std::string>{"Skin not found on Corvalis::UI::GenericPopupWithScroll skin list"
                                       "please add one for this type: "});
    EXPECT_EQ(popup->title->GetText(), "");
    EXPECT_EQ(popup->confirmButton->ListenerCount(), 0u);
    EXPECT_TRUE(Shown(popup->confirmButton)) << "nothing was set up";
}

TEST_F(GenericPopupTest, TheClosingStateClosesTheGenericPopupsLayerAndASecondSetUpReplacesIt) {
    // The reconnect popup: a critical popup whose state's end closes the top
    // of the generic popup's layer, not its own (the connection may have
    // been lost just as that state ended: the player still needs it).
    GenericPopupInfo reconnect;
    reconnect.ConfirmCallback = confirm;
    reconnect.StateToCloseOn = std::type_index(typeid(ConnectState));
    auto info = std::make_shared<GenericPopupInfo>(reconnect);
    auto open = Window::ReplaceTopAsyncWithParameters<CriticalPopup>(
        [info](CriticalPopup* popup) { return popup->SetupAsync(*info); });
    ASSERT_TRUE(ui.Settle(open));
    auto popupOpen = manager().EnterAsync<PopupWindow>();
    ASSERT_TRUE(ui.Settle(popupOpen));
    // Entering ConnectState does not close anything; entering MenuState afterwards ends it, and
    // that end is the trigger. PopupWindow has no closing state of its own, yet it goes because it
    // is on top of the generic popup's layer.
    EnterState<ConnectState>();
    EnterState<MenuState>();
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(manager().IsUIOpen(UIType::Of<CriticalPopup>()))
        << "the critical popup's own layer is left alone";
    EXPECT_FALSE(manager().IsUIOpen(UIType::Of<PopupWindow>())) << "the generic popup's layer is closed";
    // Clears the critical popup and puts a new PopupWindow on the popup layer, which lies below
    // the next popup and shows whether one close too many happens.
    auto closeCritical = manager().ExitTopAsync({GameUILayers::Critical});
    ASSERT_TRUE(ui.Settle(closeCritical));
    auto popupAgain = manager().EnterAsync<PopupWindow>();
    ASSERT_TRUE(ui.Settle(popupAgain));

    // Set up again with another state: only the new registration counts.
    GenericPopupInfo first;
    first.ConfirmCallback = confirm;
    first.StateToCloseOn = std::type_index(typeid(ConnectState));
    GenericPopup* popup = Open(first);
    ASSERT_NE(popup, nullptr);
    // MenuState is active at this point. The popup first waits for the end of ConnectState, then
    // the second set-up makes it wait for the end of MenuState. Had the first registration
    // survived, the return to MenuState at the end of the test would close the PopupWindow below.
    GenericPopupInfo second = first;
    second.StateToCloseOn = std::type_index(typeid(MenuState));
    popup->Setup(second);
    EnterState<ConnectState>();  // MenuState ends: the popup closes
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_FALSE(manager().IsUIOpen(UIType::Of<GenericPopup>()));
    EXPECT_TRUE(manager().IsUIOpen(UIType::Of<PopupWindow>()));
    EnterState<MenuState>();  // ConnectState ends: nothing of the popup is left to close the layer
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(manager().IsUIOpen(UIType::Of<PopupWindow>())) << "no registration outlives the popup";
}

TEST_F(GenericPopupTest, APopupOverAnotherPopupTintsItsInputBlocker) {
    // Reads the colour from the image that shares an object with the colour controller, somewhere
    // below the popup.
    auto blockerColor = [](GenericPopup* popup) {
        return popup->GetGameObject()
            ->GetComponentInChildren<Corvalis::UI::PopupInputBlockerColorController>(true)
            ->GetComponent<Platform::Image>()
            ->GetColor();
    };
    GenericPopupInfo info;
    info.ConfirmCallback = confirm;
    GenericPopup* alone = Open(info);
    ASSERT_NE(alone, nullptr);
    Frames(1);
    // The extra parentheses keep the macro from splitting the braced colour at its commas.
    EXPECT_EQ(blockerColor(alone), (Platform::Graphics::Color{1, 1, 1, 1}))
        << "the only popup keeps its colour";
    // The first popup has to go, so that the PopupWindow entered next is the only one below the
    // second popup. A window of another class is enough to count as an overlap.
    auto close = manager().ExitTopAsync({GameUILayers::Popup});
    ASSERT_TRUE(ui.Settle(close));

    auto under = manager().EnterAsync<PopupWindow>();
    ASSERT_TRUE(ui.Settle(under));
    GenericPopup* over = Open(info);
    ASSERT_NE(over, nullptr);
    Frames(1);
    EXPECT_EQ(blockerColor(over),
              Corvalis::UI::PopupInputBlockerColorController::DefaultOverlappingPopupColor);
}
