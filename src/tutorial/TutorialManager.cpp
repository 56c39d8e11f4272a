/*
 * Runs one tutorial sequence at a time as a coroutine on the manager. A start takes the first
 * sequence that may run and records its id, which marks the manager as busy. The run reports back
 * through the global finished event or through the failure callback given to its routine, and both
 * paths clear the id. Cancelling swaps the token source, so a late report from an earlier run can
 * be told apart.
 */
#include "tutorial/TutorialManager.h"

#include <utility>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "tutorial/TutorialStep.h"

namespace Corvalis::Tutorial {

void TutorialManager::OnAwake() {
    finishedSubscription_ = Orvex::Core::GlobalEventDispatcher::Subscribe<
        Orvex::Corvalis::Events::Tutorials::OnTutorialFinishedEvent>(
        [this](const Orvex::Corvalis::Events::Tutorials::OnTutorialFinishedEvent& event) {
            OnTutorialFinishedEvent(event);
        });
}

void TutorialManager::OnDestroy() {
    finishedSubscription_.Reset();
    // Another object may hold the slot by now, so it is cleared only while it still points here.
    if (UI::ITutorialRunningId::Installed() == this) UI::ITutorialRunningId::Install(nullptr);
}

void TutorialManager::SetTutorials(std::vector<std::shared_ptr<TutorialStepCollection>> sequences) {
    tutorials = std::move(sequences);
}

bool TutorialManager::TryStartTutorial() {
    if (!tutorialRunningId.empty()) return false;
    for (const auto& sequence : tutorials) {
        if (sequence == nullptr || !sequence->CanStart()) continue;
        tutorialRunningId = sequence->TutorialId();
        Platform::CancellationToken token = cancellationTokenSource.Token();
        // The callback may run after the manager is gone, so it keeps a handle and checks it
        // instead of capturing this.
        Platform::Handle<TutorialManager> self(this);
        runningSequence = StartCoroutine(sequence->TutorialRoutine(token, [self, token] {
            if (TutorialManager* manager = self.Get()) manager->OnSequenceFailed(token);
        }));
        return true;
    }
    return false;
}

void TutorialManager::CancelTutorial() {
    cancellationTokenSource.Cancel();
    // The old source is cancelled first because the running routine holds its token; the new one
    // gives the next start an uncancelled token.
    cancellationTokenSource = Platform::CancellationTokenSource();
    tutorialRunningId.clear();
}

void TutorialManager::StopTutorial() {
    StopCoroutine(runningSequence);
    runningSequence = Platform::Coroutine();
    // A step stopped inside its routine may have left the home button locked.
    TutorialStep::SetHomeButtonInteractable(true);
    CancelTutorial();
}

void TutorialManager::OnTutorialFinishedEvent(
    const Orvex::Corvalis::Events::Tutorials::OnTutorialFinishedEvent& event) {
    // The id must be cleared before the chained start, which returns false while it is set.
    tutorialRunningId.clear();
    if (event.TriggerNextTutorial) (void)TryStartTutorial();
}

// For example, tutorial A starts with source 1, a cancel installs source 2 and B starts: A's
// failure carries token 1, which differs from 2, and B keeps running.
void TutorialManager::OnSequenceFailed(const Platform::CancellationToken& token) {
    // Only the running sequence's failure idles the manager: a cancelled one
    // that fails while finishing its step leaves a later tutorial running.
    if (token == cancellationTokenSource.Token()) CancelTutorial();
}

}  // namespace Corvalis::Tutorial
