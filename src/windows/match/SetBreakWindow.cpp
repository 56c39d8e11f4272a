/*
 * Runs the set break from entry to exit: on entry it fills the snack and drink cards, subscribes
 * to the ready, match-ended and phase events and refreshes both characters. Each frame it polls
 * the match for the seconds left, while phase changes arrive by callback and start the outro. The
 * ready button does not touch the window's state itself; it publishes an event that comes back
 * through the window's own subscription. Inject has to run before entry, since the cards are
 * filled from what it resolved.
 */
#include "windows/match/SetBreakWindow.h"

#include <string>

#include "characters/CharacterServices.h"
#include "characters/view/CharacterView.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/results/ConsumableService.h"
#include "platform/animation/Animator.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "simulation/rules/GlobalEvents.h"
#include "windows/match/SetBreakCard.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

namespace {

const int OutroHash = Platform::Animator::StringToHash(SetBreakWindow::OutroTrigger);

using SetReadyPressed = Events::Global::GlobalEvents::SetReadyPressed;
using MatchEnded = Orvex::Corvalis::Events::Match::Ended;

// The catalogue and the match are assigned before Setup so that both are in place when the card
// starts on its product. An unset or dead handle is skipped.
void SetUpCard(const Platform::Handle<SetBreakCard>& handle, ISetBreakConsumables* consumables,
               std::shared_ptr<const Match::CorvaProduct> product, Characters::IProductCatalogue* catalogue,
               ISetBreakMatch& match) {
    SetBreakCard* card = handle.Get();
    if (card == nullptr) return;
    card->productCatalogue = catalogue;
    card->match = &match;
    card->Setup(consumables, std::move(product));
}

}  // namespace

// A consumables seam bound in the container wins. Otherwise an adapter over the ConsumableService
// is made and owned here, so the raw pointer lives as long as the window. With neither, the
// pointer stays null and entry leaves both cards alone.
void SetBreakWindow::Inject(Platform::DiContainer& container) {
    consumables = container.TryResolve<ISetBreakConsumables>();
    if (consumables == nullptr) {
        if (auto* service = container.TryResolve<Match::ConsumableService>()) {
            ownConsumables = std::make_unique<SetBreakConsumables>(*service);
            consumables = ownConsumables.get();
        }
    }
    match = container.TryResolve<ISetBreakMatch>();
    productCatalogue = container.TryResolve<Characters::IProductCatalogue>();
}

// The fallback is a member, so the returned reference is valid for the window's lifetime.
ISetBreakMatch& SetBreakWindow::MatchSource() { return match != nullptr ? *match : driverMatch; }

Platform::Task<void> SetBreakWindow::OnUIEnter() {
    // A window entered again after a break that ended runs its timer again.
    SetEnabled(true);
    ISetBreakMatch& source = MatchSource();
    if (consumables != nullptr) {
        SetUpCard(SnackCard, consumables, consumables->GetSelectedSetBreakSnack(), productCatalogue, source);
        SetUpCard(DrinkCard, consumables, consumables->GetSelectedSetBreakDrink(), productCatalogue, source);
    }
    readyPressed = Orvex::Core::GlobalEventDispatcher::Subscribe<SetReadyPressed>(
        [this](const SetReadyPressed& event) { OnSetReadyPressed(event.PlayerId); });
    // Captures nothing and goes through the window registry; the IsOpen test keeps a window that
    // is already closed from being asked to exit.
    matchEnded = Orvex::Core::GlobalEventDispatcher::Subscribe<MatchEnded>([](const MatchEnded&) {
        if (const Window* entry = Window::SetBreak(); entry != nullptr && entry->IsOpen())
            (void)entry->ExitTopAsync();
    });
    if (source.HasMatch()) {
        phaseChanged = source.SubscribePhaseChanged([this](bool previousWasSetBreak, bool currentIsSetBreak) {
            OnPhaseChanged(previousWasSetBreak, currentIsSetBreak);
        });
    }
    if (Platform::Button* button = readyButton.Get())
        readyClick = button->SubscribeClick([this] { OnReadyClicked(); });
    if (auto* view = localPlayerCharacterView.Get()) view->RefreshCharacter(nullptr, nullptr);
    if (auto* view = opponentCharacterView.Get()) view->RefreshCharacter(nullptr, nullptr);
    (void)UICanvasBasedUIComponent::OnUIEnter();
    FireEvent();
    return Platform::Task<void>::CompletedTask();
}

Platform::Task<void> SetBreakWindow::OnUIExit(bool fromTopOfStack) {
    Unsubscribe();
    return UICanvasBasedUIComponent::OnUIExit(fromTopOfStack);
}

void SetBreakWindow::OnDestroy() {
    Unsubscribe();
    UICanvasBasedUIComponent::OnDestroy();
}

// Both exit and destruction come here, because the handlers capture this and must not outlive the
// window.
void SetBreakWindow::Unsubscribe() {
    readyPressed.Reset();
    matchEnded.Reset();
    readyClick.Reset();
    phaseChanged.Reset();
}

// Writes the text when the whole second changes, not every frame: 12 followed by 12 returns early,
// 12 followed by 11 writes "11". Without a match state the last text stays.
void SetBreakWindow::Update() {
    const std::optional<std::int32_t> remaining = MatchSource().RemainingBreakSeconds();
    if (!remaining || *remaining == remainingTime) return;
    remainingTime = *remaining;
    if (Platform::TextComponentBase* text = timer.Get()) text->SetText(std::to_string(remainingTime));
}

// The two tests are independent. Leaving the break fires the outro and drops the ready click, so a
// late press publishes nothing; any phase other than the break also stops Update. Entering the
// break does neither.
void SetBreakWindow::OnPhaseChanged(bool previousWasSetBreak, bool currentIsSetBreak) {
    if (previousWasSetBreak) {
        if (Platform::Animator* windowAnimator = animator.Get()) windowAnimator->SetTrigger(OutroHash);
        readyClick.Reset();
    }
    if (!currentIsSetBreak) SetEnabled(false);
}

void SetBreakWindow::OnReadyClicked() { Orvex::Core::GlobalEventDispatcher::Publish(SetReadyPressed{0}); }

// Player 0 is the local side, the id OnReadyClicked publishes, and 1 is the opponent; other ids
// are ignored.
void SetBreakWindow::OnSetReadyPressed(std::int32_t playerId) {
    if (playerId == 0) {
        OnPlayerReady.Raise();
    } else if (playerId == 1) {
        OnOpponentReady.Raise();
    }
}

}  // namespace Corvalis::UI
