/*
 * Builds scripted tutorials from small fakes and gives the tests a signed-in user to run them for.
 * Steps write to a journal the test owns, conditions read a bool the test owns, and the helper
 * functions wrap both into the sequences the tutorial manager takes. A test then advances frames
 * and compares the journal, the stored completion, the recorded requests and the finished events.
 * The fixture lends its own members to global services, so what its constructor installs, TearDown
 * has to withdraw.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecordsFakes.h"
#include "TablesFixture.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserData.h"
#include "core/persistence/UserService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "options/DeveloperSettings.h"
#include "platform/routines/Enumerator.h"
#include "services/SaveData.h"
#include "tutorial/ATutorialCondition.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialStep.h"
#include "tutorial/TutorialStepCollection.h"

namespace TutorialTest {

using Corvalis::Tutorial::TutorialConstants;
using Id = TutorialConstants::TutorialId;

// What the fixture steps and conditions did, in order.
using Journal = std::vector<std::string>;

// A step whose routine lasts `frames` frames (0: ends at once), journals its
// set-up, start and end, and fails after `failAfterFrames` frames when set.
class ScriptedStep final : public Corvalis::Tutorial::TutorialStep {
public:
    ScriptedStep(std::string name, Journal& journal, int frames, int failAfterFrames = -1)
        : name_(std::move(name)), journal_(&journal), frames_(frames), failAfter_(failAfterFrames) {}

    void Setup() override { journal_->push_back(name_ + " setup"); }
    Platform::Enumerator CustomExecuteRoutine() override {
        return Body(name_, journal_, frames_, failAfter_);
    }

private:
    // Static, with the name and numbers taken by value: they live in the coroutine's own frame, so
    // two overlapping runs of one step keep separate counters. The journal is still a pointer and
    // must outlive the run.
    static Platform::Enumerator Body(std::string name, Journal* journal, int frames, int failAfter) {
        journal->push_back(name + " start");
        for (int frame = 0; frame < frames; ++frame) {
            // Tested before the yield: with frames 3 and failAfter 1, the pass for frame 0 yields
            // and the next resumption throws.
            if (frame == failAfter) throw std::runtime_error(name + " broke");
            co_yield nullptr;
        }
        // The loop ends before `frame` can equal `frames`, so a failure after the last frame is
        // raised here, in place of the "end" entry. With both at 0 the step fails without
        // yielding.
        if (failAfter == frames) throw std::runtime_error(name + " broke");
        journal->push_back(name + " end");
    }

    std::string name_;
    Journal* journal_;
    int frames_;
    // The default of -1 matches no frame, as counting starts at 0.
    int failAfter_;
};

// A condition that answers what the test sets, counting the questions.
class SwitchCondition final : public Corvalis::Tutorial::ATutorialCondition {
public:
    explicit SwitchCondition(const bool& answer) : answer_(&answer) {}
    bool IsValid() override {
        ++calls;
        return *answer_;
    }
    int calls = 0;

private:
    // A pointer, so that a test can flip its bool while a sequence is waiting. It must point at a
    // variable that outlives the questions, not at a temporary.
    const bool* answer_;
};

// A condition whose question fails.
class BrokenCondition final : public Corvalis::Tutorial::ATutorialCondition {
public:
    bool IsValid() override { throw std::runtime_error("condition broke"); }
};

// One sequence from its steps and start conditions.
inline std::shared_ptr<Corvalis::Tutorial::TutorialStepCollection> Sequence(
    Id id, std::vector<std::unique_ptr<Corvalis::Tutorial::TutorialStep>> steps,
    std::vector<std::unique_ptr<Corvalis::Tutorial::ATutorialCondition>> conditions = {},
    bool triggerCompletionEvent = true) {
    auto sequence = std::make_shared<Corvalis::Tutorial::TutorialStepCollection>();
    sequence->tutorialId = id;
    sequence->triggerCompletionEvent = triggerCompletionEvent;
    sequence->Steps = std::move(steps);
    sequence->TutorialConditions = std::move(conditions);
    return sequence;
}

// Takes the steps as a parameter pack because unique_ptrs cannot be copied out of a braced list;
// the fold pushes them in argument order, which is the order they run in.
template <class... T>
std::vector<std::unique_ptr<Corvalis::Tutorial::TutorialStep>> Steps(std::unique_ptr<T>... steps) {
    std::vector<std::unique_ptr<Corvalis::Tutorial::TutorialStep>> list;
    (list.push_back(std::move(steps)), ...);
    return list;
}

// Returns the concrete type still owned by the caller, so a test can attach a Condition before
// passing it to Steps.
inline std::unique_ptr<ScriptedStep> Step(std::string name, Journal& journal, int frames,
                                          int failAfter = -1) {
    return std::make_unique<ScriptedStep>(std::move(name), journal, frames, failAfter);
}

inline bool Completed(Id id) {
    return Corvalis::Services::TutorialData::IsFTUEComplete(TutorialConstants::GetId(id));
}
// Stores "1" under the tutorial's id, the same pair a finished sequence sends.
inline void MarkCompleted(Id id) {
    Corvalis::Services::SaveData::UserSettingsData().SetUserSetting(TutorialConstants::GetId(id), "1", false);
}

// The game's tables and a signed-in user's settings (the tutorials'
// completion), the settings requests recorded, and the finished events
// counted. The skip switches the tests turn on are off again afterwards.
class TutorialFixture : public TablesTest::TablesTest {
protected:
    TutorialFixture() {
        Frames(1);
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        auto user = std::make_shared<Orvex::User::UserData>();
        user->UserId = "user-1";
        Orvex::User::UserService::SetUserData(user);
        Corvalis::Services::SaveData::UserSettingsData().SetRequests(&requests);
        finished = Orvex::Core::GlobalEventDispatcher::Subscribe<
            Orvex::Corvalis::Events::Tutorials::OnTutorialFinishedEvent>(
            [this](const Orvex::Corvalis::Events::Tutorials::OnTutorialFinishedEvent& event) {
                // One entry per event, so the size counts the events and the values show whether
                // each asked for chaining.
                finishedEvents.push_back(event.TriggerNextTutorial);
            });
    }
    void TearDown() override {
        // Dropped first: the handler captures `this` and must not run once the fixture is going
        // away.
        finished.Reset();
        Corvalis::DevTools::DeveloperSettings::SkipControlsTutorial.SetValue(false);
        Corvalis::DevTools::DeveloperSettings::SkipServeTutorial.SetValue(false);
        // The settings, and the persistence service below, hold pointers to members of this
        // fixture, so they are detached before those members are destroyed.
        Corvalis::Services::SaveData::UserSettingsData().SetRequests(nullptr);
        Corvalis::Services::SaveData::Instance().ClearCachedInfo();
        Orvex::User::UserService::SetImplementation(nullptr);
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
        TablesTest::TearDown();
    }

    static Corvalis::Tutorial::TutorialManager& Manager() {
        return *Corvalis::Tutorial::TutorialManager::Instance();
    }

    Orvex::Persistence::VolatilePersistenceService storage;
    RecordsTest::FakeSettingsRequests requests;
    std::vector<bool> finishedEvents;
    Platform::Subscription finished;
};

}  // namespace TutorialTest
