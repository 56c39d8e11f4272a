/*
 * Counts down on the game clock of TimeManager and tells a listener when the time is up.
 * StartTimeOut launches Run as a coroutine on the stored component; Run polls the clock once per
 * frame and takes hold of the shared State only after the wait.
 */
#include "core/runtime/TimeOut.h"

#include "core/runtime/TimeManager.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Core {

namespace {
float ManagerTime() {
    TimeManager* manager = TimeManager::Instance();
    // With no manager the clock reads 0, so a time-out begun and polled without one sees no time
    // pass.
    return manager != nullptr ? manager->Time() : 0.0f;
}
}  // namespace

TimeOut::TimeOut(std::string id) : state_(std::make_shared<State>()) { state_->id = std::move(id); }

void TimeOut::SetComponent(Platform::Component* component) {
    state_->component = Platform::Handle<Platform::Component>(component);
}

void TimeOut::SetTimeOutListener(TimeOutListener* listener) { state_->listener = listener; }
void TimeOut::SetTimeOutSeconds(float seconds) { state_->timeoutSeconds = seconds; }
float TimeOut::TimeOutSeconds() const { return state_->timeoutSeconds; }
bool TimeOut::HasRoutine() const { return state_->timeoutRoutine.IsValid(); }

void TimeOut::StartTimeOut() {
    Platform::Component* component = state_->component.Get();
    if (component == nullptr) throw Platform::NullReferenceException();
    if (state_->timeoutRoutine.IsValid()) component->StopCoroutine(state_->timeoutRoutine);
    state_->timeoutRoutine = component->StartCoroutine(Run(state_, state_->timeoutSeconds));
}

void TimeOut::StopTimeOut() {
    Platform::Component* component = state_->component.Get();
    if (component != nullptr && state_->timeoutRoutine.IsValid())
        component->StopCoroutine(state_->timeoutRoutine);
}

Platform::Enumerator TimeOut::Run(std::weak_ptr<State> weakState, float seconds) {
    // The length was copied at the start, so SetTimeOutSeconds affects the next start only.
    // Started at 12 with 30 seconds, the loop ends at the first poll that reads 42 or more.
    float start = ManagerTime();
    while (ManagerTime() - start < seconds) co_yield Platform::WaitForEndOfFrame{};
    // The state holds this routine's handle, so the routine holds the state
    // weakly; a time-out whose owner went away ends quietly.
    std::shared_ptr<State> state = weakState.lock();
    if (!state) co_return;
    // The listener is read now, so one set or cleared during the wait counts.
    if (state->listener != nullptr) state->listener->OnTimeOut(state->id);
    state->timeoutRoutine = {};
}

}  // namespace Orvex::Core
