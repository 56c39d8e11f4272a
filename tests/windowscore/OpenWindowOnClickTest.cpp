/*
 * Taps each kind of window button and compares a shared journal with the expected order of
 * effects. The click sound, the click event and the fake window commands all write to that one
 * journal, so a single comparison checks both what happened and in which order. Most behaviour is
 * in one table of cases; the separate tests cover cancelling with a game manager present, the end
 * of the character unlocks, and a click with no window commands installed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/GlobalEventDispatcher.h"
#include "match/flow/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Pointer.h"
#include "simulation/rules/GlobalEvents.h"
#include "support/CoreFixture.h"
#include "support/FakeWindowSeams.h"
#include "ui/widgets/BindActionToButton.h"
#include "windowscore/OpenWindowOnClick.h"

namespace {

using namespace Corvalis::UI;
using Journal = std::vector<std::string>;

class ClickSound final : public Orvex::UI::IButtonClickSound {
public:
    explicit ClickSound(Journal& journal) : journal(journal) {}
    void PlayClickSound() override { journal.push_back("sound"); }

private:
    // Held by reference, so the journal must outlive the sound.
    Journal& journal;
};

// A concrete generic-popup button, as a template would derive one.
class OpenTermsPopupOnClick final : public OpenGenericPopupOnClick {};

class WindowButtons : public CorvaTest::CoreTest {
public:
    WindowButtons() { Orvex::UI::IButtonClickSound::Install(&sound); }
    // Runs before the members are destroyed, so the installed pointer is cleared while the sound
    // still exists.
    ~WindowButtons() override { Orvex::UI::IButtonClickSound::Install(nullptr); }

    template <class T>
    T* MakeButton() {
        auto* button = Platform::GameObject::Create("Button")->AddComponent<T>();
        // The base click raises this event, so "event" in the journal marks the point between the
        // sound and the button's own command. The subscription is kept in the fixture, because the
        // button is used after this function returns.
        clickEvents.push_back(
            button->OnClickEvent().Subscribe([this] { commands.journal.push_back("event"); }));
        return button;
    }
    void Tap(Orvex::UI::BindActionToButton& button) { finger.Tap(*button.GetGameObject()); }

    // Declared first because shop and sound below take its journal on construction. It is also
    // destroyed after them.
    CorvaTest::FakeWindowCommands commands;
    CorvaTest::FakeWindowEntry shop{"Shop", commands.journal};
    ClickSound sound{commands.journal};
    std::vector<Platform::Subscription> clickEvents;
    Platform::ScriptedPointer finger;
};

TEST_F(WindowButtons, EachFamilyMemberSendsItsCommandAfterTheBaseClick) {
    struct Case {
        const char* name;
        // A function rather than a finished button, so that each button is made inside the loop,
        // for its own case and after the journal is cleared.
        std::function<Orvex::UI::BindActionToButton*(WindowButtons&)> make;
        Journal expected;
    };
    // The popup's info is opaque to the buttons: a token that is only
    // handed on, never read.
    const auto anchor = std::make_shared<const int>(0);
    // This shared_ptr constructor shares ownership with anchor but stores the address under the
    // other type. No popup info has to be built, and what is freed in the end is the int.
    const std::shared_ptr<const GenericPopupInfo> popupInfo(
        anchor, reinterpret_cast<const GenericPopupInfo*>(anchor.get()));
    // Rows that leave replaceTop alone expect replace-top, so replacing is the default. The
    // expected journals also show that missing data, such as no entry or no popup info, drops only
    // the command: the sound and the event still come.
    const Case cases[] = {
        {"open, replacing the top",
         [](WindowButtons& t) {
             auto* b = t.MakeButton<OpenWindowOnClick>();
             b->window = &t.shop;
             return b;
         },
         {"sound", "event", "Shop replace-top"}},
        {"open on top of the current window",
         [](WindowButtons& t) {
             auto* b = t.MakeButton<OpenWindowOnClick>();
             b->window = &t.shop;
             b->replaceTop = false;
             return b;
         },
         {"sound", "event", "Shop enter"}},
        {"open without an entry",
         [](WindowButtons& t) { return t.MakeButton<OpenWindowOnClick>(); },
         {"sound", "event"}},
        {"open without sound",
         [](WindowButtons& t) {
             auto* b = t.MakeButton<OpenWindowOnClick>();
             b->window = &t.shop;
             b->playAudioOnClick = false;
             return b;
         },
         {"event", "Shop replace-top"}},
        {"close the top popup",
         [](WindowButtons& t) {
             auto* b = t.MakeButton<CloseWindowOnLayerOnClick>();
             // The fake writes the layer's number to the journal, so the 2 set here must come back
             // as "exit-top 2".
             b->uiLayer = static_cast<GameUILayers>(2);
             return b;
         },
         {"sound", "event", "exit-top 2"}},
        {"generic popup",
         [popupInfo](WindowButtons& t) {
             auto* b = t.MakeButton<OpenTermsPopupOnClick>();
             b->popupInfo = popupInfo;
             return b;
         },
         {"sound", "event", "generic-popup"}},
        {"generic popup without info",
         [](WindowButtons& t) { return t.MakeButton<OpenTermsPopupOnClick>(); },
         {"sound", "event"}},
        {"cancel without a game manager",
         [](WindowButtons& t) {
             // With no game manager there is no match start to cancel, yet the button still opens
             // its window as a plain open button would.
             auto* b = t.MakeButton<CancelOnClick>();
             b->window = &t.shop;
             b->replaceTop = false;
             return b;
         },
         {"sound", "event", "Shop enter"}},
        {"characters with nothing to unlock, replacing whatever replaceTop says",
         [](WindowButtons& t) {
             // This fixture sets up no characters, so the window opens at once, with no loading
             // window before or after it.
             auto* b = t.MakeButton<OpenCharactersWindowOnClick>();
             b->window = &t.shop;
             b->replaceTop = false;
             return b;
         },
         {"sound", "event", "Shop replace-top"}},
        {"not interactable",
         [](WindowButtons& t) {
             auto* b = t.MakeButton<CloseWindowOnLayerOnClick>();
             // Blocks the whole click: neither sound nor event nor command reaches the journal.
             // The inactive row below expects the same.
             b->SetInteractable(false);
             return b;
         },
         {}},
        {"inactive",
         [](WindowButtons& t) {
             auto* b = t.MakeButton<OpenWindowOnClick>();
             b->window = &t.shop;
             b->GetGameObject()->SetActive(false);
             return b;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row must start from an empty journal, as the buttons of earlier rows wrote to the
        // same one.
        commands.journal.clear();
        Orvex::UI::BindActionToButton* button = c.make(*this);
        Tap(*button);
        EXPECT_EQ(commands.journal, c.expected);
    }
    // The list of infos is not cleared between rows, so a count of one also shows that the button
    // without info sent nothing.
    ASSERT_EQ(commands.popupInfos.size(), 1u);
    // Comparing shared pointers compares addresses, which is how a copy would be noticed.
    EXPECT_EQ(commands.popupInfos[0], popupInfo) << "the button's own info, not a copy";
}

TEST_F(WindowButtons, CancelOpensItsWindowThenCancelsTheStartOfTheMatch) {
    // The only difference from the table's cancel row: a game manager now exists to take the
    // cancellation.
    auto* game = Platform::GameObject::Create("Game")->AddComponent<Corvalis::Match::GameManager>();
    auto cancelled =
        Orvex::Core::GlobalEventDispatcher::Subscribe< ::Events::Global::GlobalEvents::MatchMakingCancelled>(
            [&](const auto&) { commands.journal.push_back("matchmaking cancelled"); });
    auto* button = MakeButton<CancelOnClick>();
    button->window = &shop;
    Tap(*button);
    // The window command comes before the cancellation event, so listeners to the event run after
    // the window has been asked for.
    EXPECT_EQ(commands.journal, (Journal{"sound", "event", "Shop replace-top", "matchmaking cancelled"}));
    EXPECT_TRUE(game->PlayerCanceledMatchmaking());
}

TEST_F(WindowButtons, CharactersAfterUnlocksOpenTheWindowThenHideTheLoading) {
    auto* button = MakeButton<OpenCharactersWindowOnClick>();
    button->window = &shop;
    // Calls the completion step directly, without a tap, so neither "sound" nor "event" is in the
    // journal.
    button->OnCompletedAllUpgrades();
    EXPECT_EQ(commands.journal, (Journal{"Shop replace-top", "hide-loading"}));
}

TEST_F(WindowButtons, WithoutAWindowManagerTheClickFailsToTheCaller) {
    Corvalis::UI::IGameWindowCommands::Install(nullptr);
    auto* button = MakeButton<CloseWindowOnLayerOnClick>();
    // Click is called directly and not through the pointer, so the exception comes straight back
    // to the test.
    EXPECT_THROW(button->Click(), Platform::NullReferenceException);
    // Puts the fixture's commands back, so that teardown starts from the state the fixture was
    // built in.
    Corvalis::UI::IGameWindowCommands::Install(&commands);
}

}  // namespace
