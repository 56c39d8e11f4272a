#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/states/ZQStatesManagerSetup.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "ui/widgets/BindActionToButton.h"
#include "windows/match/MainMenuSeams.h"
#include "windowscore/IOnWindowEnterTriggerEvent.h"

namespace Platform {
class GameObject;
}
namespace Orvex::StatesManager {
class ZQStatesManager;
}
namespace Corvalis::Characters {
class CharacterView;
}
namespace Corvalis::Match {
class GameMode;
}
namespace Corvalis::UI {

class GachaSlotsView;
class ShinyButton;

// The hub the application returns to after start-up and after every match
// (registry entry MainMenu): the selected character, the card-pack slots,
// the play button and the promotion popup area, which is active exactly
// while the window is entered. Each entry refreshes the character and the
// notification badges, runs the base entry, starts the main-menu flow
// without waiting for it and publishes Windows.OnWindowEnter; the menu
// music starts once, when the window's object first starts. The back key
// opens the application-exit popup and never closes the menu. Main thread.
class MainMenuWindow final : public Orvex::UI::UICanvasBasedUIComponent, public IOnWindowEnterTriggerEvent {
public:
    Platform::Handle<Platform::GameObject> popupPromotionComponent;
    Platform::Handle<ShinyButton> playButton;
    Platform::Handle<GachaSlotsView> gachaSlots;
    Platform::Handle<Characters::CharacterView> characterView;

    [[nodiscard]] ShinyButton* PlayButton() const noexcept { return playButton.Get(); }
    [[nodiscard]] GachaSlotsView* GachaSlots() const noexcept { return gachaSlots.Get(); }

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override;

protected:
    void Start() override;

private:
    [[nodiscard]] static Platform::Task<void> EnterAsync(Platform::Handle<MainMenuWindow> self,
                                                         Platform::Task<void> baseEntry);
};

// Starts a match of its game mode, without a tier card, on the match flow.
class StartGameModeOnClick final : public Orvex::UI::OnClickButton {
public:
    Match::GameMode* gameMode = nullptr;

    void OnClick() override;
};

// Moves the application-state machine to the state whose full type name is
// `toStateString`. The name resolves once per button, among the state types
// the machine's process has registered; a name that names none, or a state
// this machine has not registered, fails the click with the machine's
// "Can't transition to non registered state <name>." ("Manager not
// initialized." before the machine is set up) and changes nothing.
class TransitionToStateButtonOnClick final : public Orvex::UI::OnClickButton, public Platform::IInjectable {
public:
    std::string toStateString;

    void Inject(Platform::DiContainer& container) override;
    void Construct(Orvex::StatesManager::ZQStatesManager& statesManager);

    [[nodiscard]] Orvex::StatesManager::StateType CachedToState();
    [[nodiscard]] std::optional<Orvex::StatesManager::StateType> StringStateToType() const;
    void OnClick() override;

private:
    Platform::Handle<Orvex::StatesManager::ZQStatesManager> statesManager;
    std::optional<Orvex::StatesManager::StateType> cachedState;
};

// The in-match exit button (key Escape): each click opens a new
// confirmation popup in place of the generic popup layer's top window. Yes
// leaves the match (the pending reward token stamped as left, the match
// ended at once with the win-streak update, the claim retried); the popup
// then closes when MatchState is left. No closes the popup only.
class OpenExitGameConfirmationOnClick final : public Orvex::UI::BindActionToButton {
public:
    static constexpr const char* MatchStateName = "Corvalis::States::MatchState";

    [[nodiscard]] std::vector<Platform::KeyCode> Keycodes() const override {
        return {Platform::KeyCode::Escape};
    }
    [[nodiscard]] bool Continuous() const override { return false; }
    void OnEnter() override {}
    void OnExit() override {}
    void OnClick() override { OpenConfirmationPopup(); }

    void OpenConfirmationPopup();
    static void LeaveGame();
    static void ClosePopup();
};

}  // namespace Corvalis::UI
