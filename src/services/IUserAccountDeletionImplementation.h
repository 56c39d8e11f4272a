#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/tasks/Task.h"

namespace Corvalis::Services {

// What the privacy service's account-deletion flow leaves to the game: what
// the player sees of a deletion and what the game drops when the deadline
// has passed. The service holds the logic (the backend requests, the stored
// deadline and its grace period) and calls these on the main thread,
// including after its own waits for the native privacy library.
//
// The four popup operations open the game's account-deletion popup on one
// panel and return at once; the popup opens in a later frame. Each callback
// runs when the player presses the matching button of that popup instance;
// a button whose callback was not given does nothing.
class IUserAccountDeletionImplementation {
public:
    // A deletion deadline, or none when the service knows of no deadline.
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~IUserAccountDeletionImplementation() = default;

    // The whole days between a deletion request and the deletion. Fails
    // when the game's configuration does not hold them.
    [[nodiscard]] virtual std::int32_t GracePeriodDays() = 0;
    // The information panel: the delete button runs `deletionCallback`, the
    // cancel buttons `cancelDeletionCallback`.
    virtual void ShowDeletionRequestPopup(std::function<void()> deletionCallback,
                                          std::function<void()> cancelDeletionCallback) = 0;
    // The warning panel for a deletion due at `forgetTime` (the grace period
    // when none); the cancel buttons run `cancelDeletionCallback`.
    virtual void ShowCancellationRequestPopup(std::optional<TimePoint> forgetTime,
                                              std::function<void()> cancelDeletionCallback) = 0;
    // The confirmation panel, after the service scheduled the deletion; the
    // cancel buttons run `cancelDeletionCallback`.
    virtual void StartAccountDeletionProcess(std::function<void()> cancelDeletionCallback) = 0;
    // The cancelled panel, after the service cancelled the deletion; no
    // button runs anything.
    virtual void CancelAccountDeletionProcess() = 0;
    // The stored deadline has passed: drop the local user so that the next
    // connection starts as a new user.
    virtual void OnAccountDeletionDeadlineSurpassed() = 0;
    // The loading overlay around the service's status request.
    [[nodiscard]] virtual Platform::Task<void> ShowLoadingVisuals() = 0;
    [[nodiscard]] virtual Platform::Task<void> HideLoadingVisuals() = 0;
};

}  // namespace Corvalis::Services
