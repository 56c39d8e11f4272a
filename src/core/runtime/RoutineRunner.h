#pragma once

#include <functional>
#include <memory>
#include <source_location>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/routines/Enumerator.h"

namespace Orvex::Framework::Routines {

// A routine started through RoutineRunner: its body, its owner and its state.
// Can itself be yielded by another routine, which then waits while this one
// runs. Shared by the caller and the driver stepping it; main thread only.
class Routine final : public Platform::CustomYieldInstruction {
public:
    Routine(Platform::Enumerator body, Platform::Handle<Platform::Component> owner, bool ownerDependent)
        : Enumerator(std::move(body)), ownerComponent(std::move(owner)), ownerDependent_(ownerDependent) {}

    [[nodiscard]] bool IsRunning() const noexcept { return isRunning_; }
    [[nodiscard]] bool IsPaused() const noexcept { return isPaused_; }
    [[nodiscard]] bool IsStopped() const noexcept { return !isRunning_; }
    [[nodiscard]] bool IsCompleted() const noexcept { return isCompleted_; }
    [[nodiscard]] bool IsOwnerDependent() const noexcept { return ownerDependent_; }
    [[nodiscard]] bool KeepWaiting() override { return isRunning_; }

    void Stop() noexcept { isRunning_ = false; }
    void Start() noexcept { isRunning_ = true; }
    void SetPaused(bool paused) noexcept { isPaused_ = paused; }
    // Ends the routine as completed and calls OnRoutineFinishedEvent.
    void Finished();
    // When owner-dependent: the owner component and its node still exist.
    [[nodiscard]] bool IsValid() const;

    // Called when the routine completes, not when it is stopped.
    std::function<void()> OnRoutineFinishedEvent;

    Platform::Enumerator Enumerator;
    Platform::Handle<Platform::Component> ownerComponent;

private:
    friend class RoutineRunner;

    // The engine routine stepping this one (not owned: it owns the routine).
    std::weak_ptr<Platform::CoroutineState> driver_;
    bool ownerDependent_;
    bool isRunning_ = false;
    bool isPaused_ = false;
    bool isCompleted_ = false;
};

// The empty component every routine actually runs on.
class RoutineBehaviour final : public Platform::Component {};

// Starts routines on one shared, persistent runner, optionally tied to the
// lifetime of an owner component. Main thread only.
class RoutineRunner {
public:
    // Null while the application is quitting. Without an owner (or with one
    // that is gone) the routine belongs to the shared runner. The call site
    // is taken for diagnostics only and not kept.
    static std::shared_ptr<Routine> StartRoutine(
        Platform::Enumerator body, Platform::Component* owner = nullptr,
        std::source_location caller = std::source_location::current());
    // Stops the routine and clears the caller's handle; does nothing while
    // quitting. The routine ends at once: the wait it was in is dropped.
    static void StopAndClear(std::shared_ptr<Routine>& routine);
    // The shared runner, created on first use and after it was destroyed.
    static RoutineBehaviour& SharedRunner();
};

}  // namespace Orvex::Framework::Routines
