/*
 * Runs the main menu's entry and exit, and the buttons that start a match, move to a named state
 * or leave a running match. The window and the leave button reach the menu flow and the leaving
 * steps through MainMenuServices, which they read at the moment of use, so a later Install takes
 * effect without rebuilding them. On entry, the character and the notification badges are
 * refreshed first; the menu flow and the window's event wait until the base entry has completed.
 */
#include "windows/match/MainMenuWindow.h"

#include <memory>

#include "characters/CorvaAvatar.h"
#include "characters/view/CharacterView.h"
#include "core/runtime/SingletonEngineObjectHelper.h"
#include "core/states/ZQStatesManager.h"
#include "match/driver/MatchManager.h"
#include "match/flow/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/util/Exceptions.h"
#include "services/game/RewardTokenClaimManager.h"
#include "ui/widgets/InGameNotificationManager.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/GenericPopupUtils.h"
#include "windowscore/LocalizationKeys.h"

namespace Corvalis::UI {

namespace {

using Orvex::StatesManager::StateType;
using Orvex::StatesManager::StateTypes;
using Orvex::StatesManager::ZQStatesManager;

// The reward claim manager and the match driver in use; each step is
// skipped when its object is absent.
class GameMatchLeave final : public IMatchLeave {
public:
    void UpdateLastRewardToken(bool isWinner, bool hasReachedMatchEnd, bool playerForfeit) override {
        if (auto* claims = ClaimManager())
            claims->UpdateLastRewardToken(isWinner, hasReachedMatchEnd, playerForfeit);
    }
    void EndMatch(bool forceInstantExit, bool hasUpdateStreak) override {
        if (auto* driver = Match::MatchManager::Instance())
            driver->EndMatch(forceInstantExit, hasUpdateStreak);
    }
    void TryToClaimReward() override {
        if (auto* claims = ClaimManager()) claims->TryToClaimReward();
    }

private:
    // Looked up anew for each step, so no pointer to the manager is held between steps.
    static Services::RewardTokenClaimManager* ClaimManager() {
        return Orvex::Core::SingletonEngineObjectHelper<Services::RewardTokenClaimManager>::Current();
    }
};

// A function-local static is constructed on first use, so installing services doesn't depend on
// the initialization order of other globals.
MainMenuServices& Installed() noexcept {
    static MainMenuServices services;
    return services;
}

void SetActive(const Platform::Handle<Platform::GameObject>& node, bool active) {
    if (Platform::GameObject* object = node.Get()) object->SetActive(active);
}

}  // namespace

void MainMenuServices::Install(const MainMenuServices& services) noexcept { Installed() = services; }

MainMenuServices MainMenuServices::Current() noexcept {
    static GameMatchLeave leave;
    MainMenuServices services = Installed();
    // The default goes into the returned copy only, and the installed record keeps its null.
    // Callers can therefore use Leave without a check, while Flow may still be null and has to be
    // tested.
    if (services.Leave == nullptr) services.Leave = &leave;
    return services;
}

// ---- MainMenuWindow ---------------------------------------------------------------------------

Platform::Task<void> MainMenuWindow::OnUIEnter() {
    if (Characters::CharacterView* view = characterView.Get()) {
        // A kept menu entered again shows the selection as it is now (the
        // characters window may have changed it), not the avatar it was
        // built with.
        if (auto* local = dynamic_cast<Characters::LocalPlayerAvatarProvider*>(view->GetAvatarProvider()))
            local->Reset();
        view->RefreshCharacter(nullptr, nullptr);
    }
    SetActive(popupPromotionComponent, true);
    if (auto* badges =
            Orvex::Core::SingletonEngineObjectHelper<Orvex::UI::InGameNotificationManager>::Current())
        badges->ValidateNotifications();
    // The base entry is called while the arguments are evaluated, so it begins after the refreshes
    // above. The coroutine gets a handle to the window, which it can test once the wait is over.
    return EnterAsync(Platform::Handle<MainMenuWindow>(this), UICanvasBasedUIComponent::OnUIEnter());
}

Platform::Task<void> MainMenuWindow::EnterAsync(Platform::Handle<MainMenuWindow> self,
                                                Platform::Task<void> baseEntry) {
    co_await baseEntry;
    // The window may be gone after the wait. In that case neither the flow nor the event is
    // started, and no member is touched.
    if (self == nullptr) co_return;
    // The flow runs on while the entry completes; the event follows its start.
    if (IMainMenuFlow* flow = MainMenuServices::Current().Flow) flow->StartDefaultFlow();
    self->FireEvent();
}

Platform::Task<void> MainMenuWindow::OnUIExit(bool fromTopOfStack) {
    // Hidden before the base exit begins, so the promotion doesn't stay up while the window
    // leaves; OnUIEnter shows it again.
    SetActive(popupPromotionComponent, false);
    return UICanvasBasedUIComponent::OnUIExit(fromTopOfStack);
}

bool MainMenuWindow::TryCustomBackButtonBehaviour() {
    GenericPopupUtils::EnterApplicationExitPopup();
    return true;
}

void MainMenuWindow::Start() {
    UICanvasBasedUIComponent::Start();
    // Only the music is requested here; the entry sequence is left to EnterAsync, which starts it
    // after the base entry.
    if (IMainMenuFlow* flow = MainMenuServices::Current().Flow) flow->UpdateAudioEvents();
}

// ---- buttons ----------------------------------------------------------------------------------

void StartGameModeOnClick::OnClick() {
    if (Match::GameManager* game = Match::GameManager::Instance()) game->StartMatch(gameMode, nullptr);
}

void TransitionToStateButtonOnClick::Inject(Platform::DiContainer& container) {
    // A container without a states manager is accepted here; the handle then stays as it was, and
    // if it is empty the click throws.
    if (auto* machine = container.TryResolve<ZQStatesManager>()) Construct(*machine);
}

void TransitionToStateButtonOnClick::Construct(ZQStatesManager& machine) {
    statesManager = Platform::Handle<ZQStatesManager>(&machine);
}

std::optional<StateType> TransitionToStateButtonOnClick::StringStateToType() const {
    return StateTypes::FindByFullName(toStateString);
}

StateType TransitionToStateButtonOnClick::CachedToState() {
    // Only a successful lookup is kept. An unknown name is looked up again on the next click, so a
    // state registered in the meantime is found; after a success, changing toStateString has no
    // effect.
    if (!cachedState) cachedState = StringStateToType();
    if (!cachedState) {
        throw Platform::InvalidOperationException("Can't transition to non registered state " +
                                                  toStateString + ".");
    }
    return *cachedState;
}

void TransitionToStateButtonOnClick::OnClick() {
    ZQStatesManager* machine = statesManager.Get();
    // Tested before the name is resolved, so a missing or uninitialized manager is reported ahead
    // of an unknown state.
    if (machine == nullptr || !machine->IsInitialized()) {
        throw Platform::InvalidOperationException("Manager not initialized.");
    }
    machine->TransitionTo(CachedToState());
}

// Both handlers are passed as plain function pointers, so the popup's choices don't depend on this
// button still existing. The result is discarded, so the click doesn't wait for the popup.
void OpenExitGameConfirmationOnClick::OpenConfirmationPopup() {
    using Keys = LocalizationKeys;
    (void)GenericPopupUtils::ReplaceTopAsync(Keys::EXIT().Localize(), Keys::EXIT_CONFIRMATION().Localize(),
                                             Keys::YES().Localize(), Keys::NO().Localize(), &LeaveGame,
                                             &ClosePopup, {}, StateTypes::FindByFullName(MatchStateName));
}

void OpenExitGameConfirmationOnClick::LeaveGame() {
    // Dereferenced unchecked because Current() fills in a default when no leave is installed.
    IMatchLeave& leave = *MainMenuServices::Current().Leave;
    // Records a forfeit, neither won nor played to the end. This comes before the claim below, so
    // that the claim is made with the forfeit already noted on the token.
    leave.UpdateLastRewardToken(false, false, true);
    leave.EndMatch(true, true);
    leave.TryToClaimReward();
}

void OpenExitGameConfirmationOnClick::ClosePopup() { GenericPopupUtils::ExitPopup(); }

}  // namespace Corvalis::UI
