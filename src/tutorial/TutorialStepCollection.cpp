#include "tutorial/TutorialStepCollection.h"

#include <exception>
#include <utility>
#include <variant>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/log/Log.h"
#include "services/SaveData.h"

namespace Corvalis::Tutorial {

namespace {

// Steps one frame of a routine and of the routines it nests, innermost
// first, as the engine would run them as children. The nesting is kept here
// rather than handed to the engine so that a failure anywhere in it reaches
// the sequence, which the engine would only log. Returns false once the
// outermost routine has ended; `next` then holds nothing.
class NestedRoutine {
public:
    explicit NestedRoutine(Platform::Enumerator body) { stack_.push_back(std::move(body)); }

    // Runs to the next wait that is not a nested routine; rethrows a failure.
    bool MoveNext() {
        while (!stack_.empty()) {
            if (!stack_.back().MoveNext()) {
                // A finished child: its parent goes on in the same frame.
                stack_.pop_back();
                continue;
            }
            auto& value = stack_.back().Current().Value();
            if (auto* nested = std::get_if<std::shared_ptr<Platform::Enumerator>>(&value)) {
                std::shared_ptr<Platform::Enumerator> child = std::move(*nested);
                if (child != nullptr && child->HasBody()) stack_.push_back(std::move(*child));
                continue;
            }
            return true;
        }
        return false;
    }
    [[nodiscard]] Platform::YieldValue& Current() { return stack_.back().Current(); }

private:
    std::vector<Platform::Enumerator> stack_;
};

Platform::Enumerator PlaySequence(std::shared_ptr<TutorialStepCollection> self,
                                  Platform::CancellationToken token, std::function<void()> onFailure) {
    bool failed = false;
    try {
        self->Setup();
    } catch (...) {
        Platform::Log::Exception(std::current_exception());
        failed = true;
    }
    for (std::size_t index = 0; !failed && index < self->Steps.size(); ++index) {
        if (token.IsCancellationRequested()) co_return;
        TutorialStep* step = self->Steps[index].get();
        if (step == nullptr) continue;
        NestedRoutine routine(step->ExecuteRoutine());
        while (true) {
            bool running = false;
            try {
                running = routine.MoveNext();
            } catch (...) {
                Platform::Log::Exception(std::current_exception());
                failed = true;
            }
            if (failed || !running) break;
            co_yield std::move(routine.Current());
        }
        if (failed || token.IsCancellationRequested()) break;
        while (step->Condition != nullptr) {
            bool holds = false;
            try {
                holds = step->Condition->IsValid();
            } catch (...) {
                Platform::Log::Exception(std::current_exception());
                failed = true;
            }
            if (failed || holds) break;
            co_yield nullptr;
            if (token.IsCancellationRequested()) co_return;
        }
    }
    if (failed) {
        // A step that failed inside its routine may have left the home button locked.
        TutorialStep::SetHomeButtonInteractable(true);
        Platform::Log::Error("[TutorialStepCollection] The tutorial " + self->TutorialId() +
                             " failed and ends without completion.");
        if (onFailure) onFailure();
        co_return;
    }
    if (token.IsCancellationRequested()) co_return;
    Services::TutorialData::Complete(self->TutorialId());
    Orvex::Core::GlobalEventDispatcher::Publish(
        Orvex::Corvalis::Events::Tutorials::OnTutorialFinishedEvent(self->triggerCompletionEvent));
}

}  // namespace

TutorialStepCollection::~TutorialStepCollection() = default;

const std::string& TutorialStepCollection::TutorialId() const { return TutorialConstants::GetId(tutorialId); }

bool TutorialStepCollection::CanStart() const {
    if (Services::TutorialData::IsFTUEComplete(TutorialId())) return false;
    if (TutorialConstants::ShouldSkip(tutorialId)) return false;
    for (const auto& condition : TutorialConditions) {
        if (condition != nullptr && !condition->IsValid()) return false;
    }
    return true;
}

Platform::Enumerator TutorialStepCollection::TutorialRoutine(Platform::CancellationToken cancellationToken,
                                                             std::function<void()> onFailure) {
    return PlaySequence(shared_from_this(), std::move(cancellationToken), std::move(onFailure));
}

}  // namespace Corvalis::Tutorial
