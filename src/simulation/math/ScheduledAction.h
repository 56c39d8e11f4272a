#pragma once

#include <functional>

namespace Utility {

// A callback due at a time in seconds, fired once by the first Update whose
// elapsed time has reached it. The callback is stored by value: whatever it
// captures must outlive the action or be captured weakly.
class ScheduledAction {
public:
    ScheduledAction(float timeToExecute, std::function<void()> callback);

    void SetTimeToExecute(float time) noexcept { timeToExecute_ = time; }
    [[nodiscard]] float TimeToExecute() const noexcept { return timeToExecute_; }
    // The larger of (timeToExecute - elapsedTime) and 0.
    [[nodiscard]] float GetRemainingTime(float elapsedTime) const noexcept;
    // Nothing once completed or while elapsedTime < timeToExecute; otherwise
    // marks the action completed and then calls the callback, if any (so
    // Completed is already true inside the callback).
    void Update(float elapsedTime);

    bool Completed = false;

private:
    std::function<void()> callback_;
    float timeToExecute_;
};

}  // namespace Utility
