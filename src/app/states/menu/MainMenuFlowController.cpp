/*
 * Leads the player through the notices, offers and rewards due on entering the main menu, as a
 * chain of coroutines. They are static and carry a weak handle, checked again after a wait before
 * the component is touched, because it may be destroyed while a window is open. The chain has two
 * halves: the entry task ends once TriggerLevelUp has handed over its callback, and that callback
 * starts the second half, which nobody awaits. Each half catches and logs its own failures.
 */
#include "app/states/menu/MainMenuFlowController.h"

#include <string>

#include "app/states/menu/SoftForceUpgradeUtils.h"
#include "core/audio/AudioEvent.h"
#include "core/audio/AudioManager.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/driver/MatchSeams.h"
#include "match/view/AudioEvents.h"
#include "platform/engine/Random.h"
#include "platform/log/Log.h"
#include "platform/tasks/Tasks.h"
#include "platform/util/Exceptions.h"
#include "services/IQbxViewContainer.h"
#include "services/UserProfileData.h"
#include "wallet/QbxHelper.h"

namespace Corvalis::States {

namespace {

// The service, or the failure that names the missing one.
template <class T>
T& Need(T* service, const char* name) {
    // Checked at the point of use and not in Construct, so the steps before the one that needs the
    // service still run. For "rate prompt" the text is "[MainMenuFlowController] No rate prompt
    // was given."
    if (service == nullptr) {
        throw Platform::InvalidOperationException(std::string("[MainMenuFlowController] No ") + name +
                                                  " was given.");
    }
    return *service;
}

}  // namespace

void MainMenuFlowController::Construct(const MainMenuFlowServices& services) { services_ = services; }

void MainMenuFlowController::Inject(Platform::DiContainer& container) {
    // Filled as a local first: if a Resolve throws, services_ keeps its former content and is
    // never half replaced.
    MainMenuFlowServices services;
    services.LevelUpManager = &container.Resolve<ILevelUpManager>();
    services.PlayerProfileManager = &container.Resolve<Match::IPlayerProfileManager>();
    services.AccountDeletion = &container.Resolve<IAccountDeletion>();
    services.QbxViewContainer = &container.Resolve<Orvex::Qbx::IQbxViewContainer>();
    services.Windows = &container.Resolve<IGameWindows>();
    services.Tutorials = &container.Resolve<ITutorialStarter>();
    services.RatePrompt = &container.Resolve<IRatePrompt>();
    services.PromotionEvents = &container.Resolve<IPromotionEvents>();
    Construct(services);
}

void MainMenuFlowController::OnAwake() {
    // The handler captures a plain this, so the subscription must not outlive the component.
    // OnDestroy ends it by assigning an empty one.
    packOpenFinished_ =
        Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Gacha::PackOpenFinished>(
            [this](const Orvex::Corvalis::Events::Gacha::PackOpenFinished&) { OnGachaOpeningFinished(); });
}

void MainMenuFlowController::OnDestroy() { packOpenFinished_ = Platform::Subscription(); }

void MainMenuFlowController::OnGachaOpeningFinished() {
    // This runs inside the publisher's call, so an exception let through here would land in the
    // code that published the event. The result is ignored: when no tutorial starts, no level-up
    // step follows.
    try {
        static_cast<void>(Need(services_.Tutorials, "tutorial manager").TryStartTutorial());
    } catch (...) {
        LogFailure(std::current_exception());
    }
}

Platform::Task<void> MainMenuFlowController::DefaultFlowRoutine() { return RunFlow(Self(this)); }

Platform::Task<void> MainMenuFlowController::RunFlow(Self self) {
    try {
        Platform::Task<void> sequence = RunEntrySequence(self);
        co_await sequence;
    } catch (...) {
        LogFailure(std::current_exception());
    }
}

Platform::Task<void> MainMenuFlowController::RunEntrySequence(Self self) {
    Platform::Task<void> deletion = RunAccountDeletion(self);
    co_await deletion;
    if (!self) co_return;
    Platform::Task<void> softUpgrade = Services::SoftForceUpgradeUtils::TrySoftUpgradeRoutine(
        Need(self->services_.Windows, "window registry"));
    co_await softUpgrade;
    if (!self) co_return;
    // A started tutorial skips more than the level-up window. Music, rate prompt, pending items
    // and the promotion trigger all hang on the level-up callback, so none of them runs in this
    // pass.
    if (!Need(self->services_.Tutorials, "tutorial manager").TryStartTutorial()) self->TriggerLevelUp();
}

Platform::Task<void> MainMenuFlowController::TryShowAccountDeletion() {
    return RunAccountDeletion(Self(this));
}

Platform::Task<void> MainMenuFlowController::RunAccountDeletion(Self self) {
    if (!self || !self->canShowDeletionWarning) co_return;
    // Taken before the first wait. The reference leads to the borrowed service and not into the
    // component, so the loop below can keep using it.
    IGameWindows& windows = Need(self->services_.Windows, "window registry");
    Platform::Task<bool> warning = Need(self->services_.AccountDeletion, "account deletion")
                                       .ShowAccountDeletionWarningPopupIfScheduled();
    const bool shown = co_await warning;
    if (!self) co_return;
    // Cleared after the popup call has answered, whether or not it showed anything. If that call
    // throws, the flag stays true and the next entry asks again.
    self->canShowDeletionWarning = false;
    if (!shown) co_return;
    // The awaited result only tells that the popup was shown, so its closing is polled, once per
    // Yield. A popup already closed by now ends the loop at once.
    while (windows.IsOpen(GameWindow::AccountDeletionPopup)) {
        co_await Platform::Tasks::Yield();
        if (!self) co_return;
    }
}

void MainMenuFlowController::TriggerLevelUp() {
    const std::uint32_t level =
        Need(services_.PlayerProfileManager, "player profile manager").PlayerProfile().Level;
    // The callback holds a weak handle because the level-up window may close after this component
    // is gone; it then does nothing.
    Need(services_.LevelUpManager, "level-up manager")
        .TriggerAnimationIfAvailable(level, [self = Self(this)] {
            if (self) self->OnLevelUpClose();
        });
}

// The task is discarded, so nobody would see an exception from it. That is why RunAfterLevelUp
// needs its own try block.
void MainMenuFlowController::OnLevelUpClose() { static_cast<void>(RunAfterLevelUp(Self(this))); }

Platform::Task<void> MainMenuFlowController::RunAfterLevelUp(Self self) {
    try {
        self->UpdateAudioEvents();
        IRatePrompt& ratePrompt = Need(self->services_.RatePrompt, "rate prompt");
        if (ratePrompt.CanShowRatePopup()) {
            ratePrompt.ShowRatePopup();
            // Ends the pass after the prompt, so the player does not get pack openings or a
            // promotion on top of it.
            co_return;
        }
        // Fetched before the items are opened, so a missing promotion service fails this half
        // before any pack is opened.
        IPromotionEvents& promotions = Need(self->services_.PromotionEvents, "promotion events delegate");
        Platform::Task<void> pending = RunPendingItems(self);
        co_await pending;
        if (!self) co_return;
        promotions.OnMenuStateEnter(MainMenuName);
    } catch (...) {
        LogFailure(std::current_exception());
    }
}

Platform::Task<void> MainMenuFlowController::ProcessPendingItens() { return RunPendingItems(Self(this)); }

Platform::Task<void> MainMenuFlowController::RunPendingItems(Self self) {
    Orvex::Qbx::IQbxViewContainer& container =
        Need(self->services_.QbxViewContainer, "wallet view container");
    // Packs are finished before the wallet is read for cards, so the card lookup sees the wallet
    // as it stands after the pack openings.
    Platform::Task<void> packs = OpenPendingOfType(container, GachaProductType);
    co_await packs;
    if (!self) co_return;
    Platform::Task<void> cards = OpenPendingOfType(container, GachaCardProductType);
    co_await cards;
}

// Not a coroutine: a missing container throws straight from this call, while ProcessPendingItens
// reports it through its task. The same goes for ProcessPendingGachaCards.
Platform::Task<void> MainMenuFlowController::ProcessPendingGachaPacks() {
    return OpenPendingOfType(Need(services_.QbxViewContainer, "wallet view container"), GachaProductType);
}

Platform::Task<void> MainMenuFlowController::ProcessPendingGachaCards() {
    return OpenPendingOfType(Need(services_.QbxViewContainer, "wallet view container"), GachaCardProductType);
}

Platform::Task<void> MainMenuFlowController::OpenPendingOfType(Orvex::Qbx::IQbxViewContainer& container,
                                                               const char* productType) {
    Orvex::Qbx::QbxHelper::ValueList values =
        Orvex::Qbx::QbxHelper::GetProductPropertyValuesInWalletForType(Orvex::Qbx::Text(productType));
    // With nothing pending the container is not called at all. Otherwise all values go into a
    // single Open: two packs in the wallet make one call holding both.
    if (values.empty()) co_return;
    Platform::Task<void> opening = container.Open(Orvex::Qbx::QbxHelper::Values::Of(std::move(values)));
    co_await opening;
}

void MainMenuFlowController::UpdateAudioEvents() {
    using Orvex::Audio::AudioSourcePoolType;
    Orvex::Audio::AudioEvent* intro = Match::AudioEvents::MenuIntroEvent();
    // Keeps a repeated menu entry from restarting music that is already playing.
    if (intro == nullptr || intro->IsPlaying()) return;
    Orvex::Audio::AudioManager* audio = Orvex::Audio::AudioManager::Instance();
    if (audio == nullptr) return;
    // Stopping has to come before Trigger, or it would also silence an intro playing from the
    // music pool. The volume goes to 0 before the start so that the fade rises from silence.
    audio->StopAll(AudioSourcePoolType::Music);
    audio->SetVolume(AudioSourcePoolType::Music, 0);
    static_cast<void>(intro->Trigger(0, Platform::Random::Value()));
    audio->Fade(AudioSourcePoolType::Music, MusicFadeSeconds, true, {});
}

void MainMenuFlowController::LogFailure(std::exception_ptr error) {
    // The gacha handler logs through here too, so this text can also appear for a failure outside
    // the entry sequence.
    Platform::Log::Error(FailureText + Platform::Log::DescribeException(error));
}

}  // namespace Corvalis::States
