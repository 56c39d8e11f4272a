#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/routines/Enumerator.h"
#include "platform/tasks/CancellationToken.h"
#include "tutorial/ATutorialCondition.h"
#include "tutorial/TutorialConstants.h"
#include "tutorial/TutorialStep.h"

// One tutorial: an ordered list of steps with the start conditions that
// decide whether it may start. Authored data; the manager holds the game's
// sequences in priority order. Main thread.
namespace Corvalis::Tutorial {

class TutorialStepCollection : public std::enable_shared_from_this<TutorialStepCollection> {
public:
    TutorialStepCollection() = default;
    TutorialStepCollection(const TutorialStepCollection&) = delete;
    TutorialStepCollection& operator=(const TutorialStepCollection&) = delete;
    virtual ~TutorialStepCollection();

    // Authored.
    TutorialConstants::TutorialId tutorialId = TutorialConstants::TutorialId::Control;
    // Whether the finished event asks the manager to start the next tutorial.
    bool triggerCompletionEvent = true;
    std::vector<std::unique_ptr<TutorialStep>> Steps;
    // All must hold for the sequence to start; none always passes.
    std::vector<std::unique_ptr<ATutorialCondition>> TutorialConditions;

    // The tutorial's tag: the running id and the key its completion is
    // stored under. Fails as TutorialConstants::GetId for an id without a row.
    [[nodiscard]] const std::string& TutorialId() const;

    // The start test, stopping at the first failure: not completed, not
    // skipped by its developer switch, then every start condition in order.
    [[nodiscard]] bool CanStart() const;

    // The routine that plays the sequence: Setup, then each step's routine
    // to its end followed by the wait for its condition, with a cancellation
    // test before and after each step; once every step has run uncancelled,
    // the completion is stored and Tutorials::OnTutorialFinishedEvent is
    // published with triggerCompletionEvent. A cancelled sequence ends at its
    // next test without either.
    //
    // A step whose routine fails part-way (or whose condition fails) ends the
    // sequence as a cancellation would: the failure is logged, nothing is
    // stored or published, and the home button is made usable again.
    // `onFailure` is then called (the manager goes idle). The sequence is
    // kept alive by the routine.
    [[nodiscard]] Platform::Enumerator TutorialRoutine(Platform::CancellationToken cancellationToken,
                                                       std::function<void()> onFailure = {});

    // Called first by the routine; nothing by default.
    virtual void Setup() {}
};

}  // namespace Corvalis::Tutorial
