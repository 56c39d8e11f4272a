#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/routines/Coroutine.h"

namespace Orvex::Core {

class TimeOutListener {
public:
    virtual ~TimeOutListener() = default;
    virtual void OnTimeOut(const std::string& timeoutId) = 0;
};

// A named time-out on the game time of the master TimeSource (it stands still
// while that source is paused), run as a routine on a component; calls its
// listener once the time is up. The listener must outlive the running
// time-out or be cleared first. Main thread only.
class TimeOut {
public:
    explicit TimeOut(std::string id);

    void SetComponent(Platform::Component* component);
    void SetTimeOutListener(TimeOutListener* listener);
    void SetTimeOutSeconds(float seconds);
    // Stops a stored routine, then starts a new one with the current length.
    // Without a component: NullReferenceException.
    void StartTimeOut();
    // Stops the stored routine; the handle stays stored.
    void StopTimeOut();

    [[nodiscard]] bool HasRoutine() const;
    [[nodiscard]] float TimeOutSeconds() const;

private:
    struct State {
        float timeoutSeconds = 30;
        std::string id;
        Platform::Handle<Platform::Component> component;
        TimeOutListener* listener = nullptr;
        Platform::Coroutine timeoutRoutine;
    };
    static Platform::Enumerator Run(std::weak_ptr<State> weakState, float seconds);

    // Read by the running routine through a weak reference.
    std::shared_ptr<State> state_;
};

}  // namespace Orvex::Core
