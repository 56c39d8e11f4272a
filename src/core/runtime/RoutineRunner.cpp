#include "core/runtime/RoutineRunner.h"

#include "core/runtime/ApplicationEvents.h"
#include "platform/engine/GameObject.h"

namespace Orvex::Framework::Routines {

namespace {

Platform::Handle<RoutineBehaviour> sharedRunner;

// Steps the body for as long as the routine runs, yielding what the body
// yields. The routine completes when the body ends or its owner is gone;
// a stop from outside ends the loop without completing it.
Platform::Enumerator Drive(std::shared_ptr<Routine> routine) {
    routine->Start();
    while (routine->IsRunning()) {
        if (routine->IsPaused()) {
            co_yield nullptr;
        } else if (routine->Enumerator.HasBody() && routine->IsValid() && routine->Enumerator.MoveNext()) {
            co_yield std::move(routine->Enumerator.Current());
        } else {
            routine->Finished();
        }
    }
}

}  // namespace

void Routine::Finished() {
    isRunning_ = false;
    isCompleted_ = true;
    if (OnRoutineFinishedEvent) OnRoutineFinishedEvent();
}

bool Routine::IsValid() const {
    if (!ownerDependent_) return true;
    Platform::Component* owner = ownerComponent.Get();
    return owner != nullptr && owner->GetGameObject() != nullptr && owner->GetGameObject()->IsAlive();
}

RoutineBehaviour& RoutineRunner::SharedRunner() {
    if (RoutineBehaviour* live = sharedRunner.Get()) return *live;
    Platform::GameObject* node = Platform::GameObject::Create("RoutineRunner");
    auto* runner = node->AddComponent<RoutineBehaviour>();
    Platform::Object::DontDestroyOnLoad(node);
    sharedRunner = Platform::Handle<RoutineBehaviour>(runner);
    return *runner;
}

std::shared_ptr<Routine> RoutineRunner::StartRoutine(Platform::Enumerator body, Platform::Component* owner,
                                                     std::source_location caller) {
    (void)caller;
    if (Core::ApplicationEvents::IsQuitting()) return nullptr;
    RoutineBehaviour& runner = SharedRunner();
    bool ownerDependent = owner != &runner;
    Platform::Component* effectiveOwner = owner != nullptr && owner->IsAlive() ? owner : &runner;
    auto routine = std::make_shared<Routine>(
        std::move(body), Platform::Handle<Platform::Component>(effectiveOwner), ownerDependent);
    routine->driver_ = runner.StartCoroutine(Drive(routine)).State();
    return routine;
}

void RoutineRunner::StopAndClear(std::shared_ptr<Routine>& routine) {
    if (Core::ApplicationEvents::IsQuitting()) return;
    if (!routine) return;
    routine->Stop();
    // The driver would end by itself once the wait it is in is over; without
    // stepping the body again, so ending it now changes nothing else.
    RoutineBehaviour* runner = sharedRunner.Get();
    if (std::shared_ptr<Platform::CoroutineState> driver = routine->driver_.lock();
        driver && runner != nullptr)
        runner->StopCoroutine(Platform::Coroutine(std::move(driver)));
    routine.reset();
}

}  // namespace Orvex::Framework::Routines
