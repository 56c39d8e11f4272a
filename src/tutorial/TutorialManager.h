#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/runtime/SingletonComponent.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/util/EventSource.h"
#include "tutorial/TutorialStepCollection.h"
#include "windows/states/AppStateSeams.h"
#include "windowscore/WindowSeams.h"

namespace Orvex::Corvalis::Events::Tutorials {
struct OnTutorialFinishedEvent;
}

// The one tutorial manager: starts the first due tutorial when asked, runs at
// most one at a time, cancels it, and chains to the next when a finished
// tutorial asks for it. A persistent singleton (kept across scene loads);
// the sequences it plays are the game's tutorial content, in priority order.
// Main thread.
namespace Corvalis::Tutorial {

class TutorialManager final : public Orvex::Core::SingletonComponent<TutorialManager>,
                              public States::ITutorialStarter,
                              public UI::ITutorialRunningId {
public:
    // The sequences, first the one that wins when several may start, and the
    // additive tutorial match scene. Replacing them while a tutorial runs
    // leaves the running one playing.
    void SetTutorials(std::vector<std::shared_ptr<TutorialStepCollection>> sequences);
    void SetTutorialMatchScene(std::string sceneName) { tutorialMatchScene = std::move(sceneName); }
    [[nodiscard]] const std::vector<std::shared_ptr<TutorialStepCollection>>& Tutorials() const noexcept {
        return tutorials;
    }
    [[nodiscard]] const std::string& TutorialMatchScene() const noexcept { return tutorialMatchScene; }

    // With no tutorial running, starts the first sequence whose start test
    // passes: its tag becomes the running id and its routine starts on this
    // manager with the current cancellation token. False when one is already
    // running (nothing is tested) or none may start.
    bool TryStartTutorial() override;
    // Cancels the current source, replaces it with a new one and clears the
    // running id. The running sequence's step finishes; the sequence stops at
    // its next cancellation test. A tutorial may start again at once.
    void CancelTutorial();
    // As CancelTutorial, and the running sequence stops at once, in the
    // middle of its step: for when the scenes and windows the step plays in
    // are torn down, so the step could only go on against what is gone or
    // against the next run of the tutorial.
    void StopTutorial();
    // A tutorial runs: from its start until its finished event or cancellation.
    [[nodiscard]] bool IsAnyTutorialPlaying() const noexcept { return !tutorialRunningId.empty(); }
    // The running tutorial's tag; empty when none runs.
    [[nodiscard]] std::string RunningTutorialId() const override { return tutorialRunningId; }

    // The finished event: the manager goes idle, then with TriggerNextTutorial
    // tries to start the next tutorial.
    void OnTutorialFinishedEvent(const Orvex::Corvalis::Events::Tutorials::OnTutorialFinishedEvent& event);

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    void OnSequenceFailed(const Platform::CancellationToken& token);

    std::string tutorialMatchScene;
    std::vector<std::shared_ptr<TutorialStepCollection>> tutorials;
    Platform::CancellationTokenSource cancellationTokenSource;
    std::string tutorialRunningId;
    // The routine of the sequence started last; it may have ended.
    Platform::Coroutine runningSequence;
    Platform::Subscription finishedSubscription_;
};

}  // namespace Corvalis::Tutorial
