#pragma once

#include <exception>

#include "core/runtime/SingletonComponent.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "windows/states/AppStateSeams.h"

namespace Corvalis::Match {
class IPlayerProfileManager;
}
namespace Orvex::Qbx {
class IQbxViewContainer;
}

namespace Corvalis::States {

// What the main-menu flow works with. Borrowed: each outlives the flow.
struct MainMenuFlowServices {
    ILevelUpManager* LevelUpManager = nullptr;
    Match::IPlayerProfileManager* PlayerProfileManager = nullptr;
    // The privacy manager's account-deletion flow.
    IAccountDeletion* AccountDeletion = nullptr;
    Orvex::Qbx::IQbxViewContainer* QbxViewContainer = nullptr;
    IGameWindows* Windows = nullptr;
    ITutorialStarter* Tutorials = nullptr;
    IRatePrompt* RatePrompt = nullptr;
    IPromotionEvents* PromotionEvents = nullptr;
};

// Runs the main-menu entry sequence each time the main-menu window is
// entered (the window starts DefaultFlowRoutine without awaiting it):
//   1. the account-deletion notice, offered only at the first entry in the
//      component's life; when its popup was shown, the sequence waits until
//      it has closed;
//   2. the soft-upgrade offer (SoftForceUpgradeUtils);
//   3. a due tutorial, or else the level-up step: the level-up window when an
//      animation is pending, and once it has closed (at once when none is
//      pending) the menu music, then either the rate-the-app prompt (and
//      nothing more in this pass) or the pending card packs, the pending pack
//      cards and the promotion engine's "MAIN_MENU" trigger.
// A failure anywhere in the sequence ends that pass and is logged as
// "[MainMenuFlowController] The main-menu entry sequence failed: <what>";
// the menu stays usable. Finishing a card-pack opening
// (Gacha.PackOpenFinished on the global event bus) tries to start a
// tutorial.
//
// A persistent one-instance component; every call comes on the main thread.
// The running sequence holds the component weakly: once it is destroyed the
// sequence stops at its next step.
class MainMenuFlowController final : public Orvex::Core::SingletonComponent<MainMenuFlowController>,
                                     public Platform::IInjectable {
public:
    static constexpr const char* MainMenuName = "MAIN_MENU";
    static constexpr const char* GachaProductType = "gacha";
    static constexpr const char* GachaCardProductType = "gacha_card";
    static constexpr float MusicFadeSeconds = 1;
    static constexpr const char* FailureText =
        "[MainMenuFlowController] The main-menu entry sequence failed: ";

    // Every service must be given; a missing one fails the sequence when the
    // step that needs it runs.
    void Construct(const MainMenuFlowServices& services);
    // Takes the services bound in the container.
    void Inject(Platform::DiContainer& container) override;

    // The entry sequence; completes when the pass has ended (failures are
    // logged, never raised to the caller).
    [[nodiscard]] Platform::Task<void> DefaultFlowRoutine();
    // Starts the menu music unless it is playing: stops the music pool, sets
    // its volume to 0, plays the menu-intro sound event with volume modifier
    // 0 from a random position, and fades the pool in over MusicFadeSeconds.
    void UpdateAudioEvents();

    // The steps of the sequence.
    [[nodiscard]] Platform::Task<void> TryShowAccountDeletion();
    void TriggerLevelUp();
    // Fire and forget: the music, then the rate prompt or the pending items
    // and the promotion trigger.
    void OnLevelUpClose();
    [[nodiscard]] Platform::Task<void> ProcessPendingItens();
    [[nodiscard]] Platform::Task<void> ProcessPendingGachaPacks();
    [[nodiscard]] Platform::Task<void> ProcessPendingGachaCards();

    [[nodiscard]] bool CanShowDeletionWarning() const noexcept { return canShowDeletionWarning; }

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    using Self = Platform::Handle<MainMenuFlowController>;

    static Platform::Task<void> RunFlow(Self self);
    static Platform::Task<void> RunEntrySequence(Self self);
    static Platform::Task<void> RunAccountDeletion(Self self);
    static Platform::Task<void> RunAfterLevelUp(Self self);
    static Platform::Task<void> RunPendingItems(Self self);
    static Platform::Task<void> OpenPendingOfType(Orvex::Qbx::IQbxViewContainer& container,
                                                  const char* productType);
    static void LogFailure(std::exception_ptr error);

    void OnGachaOpeningFinished();

    MainMenuFlowServices services_;
    bool canShowDeletionWarning = true;
    Platform::Subscription packOpenFinished_;
};

}  // namespace Corvalis::States
