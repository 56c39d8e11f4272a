#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/FakeZrGdpr.h"
#include "platform/native/ScriptedNativeDevice.h"
#include "platform/util/WallClock.h"
#include "services/IUserAccountDeletionImplementation.h"
#include "support/EngineFixture.h"

namespace CorvaTest {

// The game's side of the deletion flow, recording what it was asked in order
// ("loading.show", "popup.request", "popup.cancellation <unix seconds>",
// "popup.confirmation", "popup.cancelled", "wipe", "loading.hide") and keeping
// the last callbacks it was given, as the player's buttons.
class RecordingAccountDeletionImplementation final
    : public Corvalis::Services::IUserAccountDeletionImplementation {
public:
    std::int32_t gracePeriodDays = 30;
    std::vector<std::string> calls;
    std::function<void()> deleteButton;
    std::function<void()> cancelButton;
    std::optional<TimePoint> shownDeadline;

    std::int32_t GracePeriodDays() override { return gracePeriodDays; }
    void ShowDeletionRequestPopup(std::function<void()> deletion, std::function<void()> cancel) override {
        calls.push_back("popup.request");
        deleteButton = std::move(deletion);
        cancelButton = std::move(cancel);
    }
    void ShowCancellationRequestPopup(std::optional<TimePoint> forgetTime,
                                      std::function<void()> cancel) override {
        shownDeadline = forgetTime;
        calls.push_back("popup.cancellation " +
                        (forgetTime ? std::to_string(UnixSeconds(*forgetTime)) : "none"));
        cancelButton = std::move(cancel);
    }
    void StartAccountDeletionProcess(std::function<void()> cancel) override {
        calls.push_back("popup.confirmation");
        cancelButton = std::move(cancel);
    }
    void CancelAccountDeletionProcess() override { calls.push_back("popup.cancelled"); }
    void OnAccountDeletionDeadlineSurpassed() override { calls.push_back("wipe"); }
    Platform::Task<void> ShowLoadingVisuals() override {
        calls.push_back("loading.show");
        return Platform::Task<void>::CompletedTask();
    }
    Platform::Task<void> HideLoadingVisuals() override {
        calls.push_back("loading.hide");
        return Platform::Task<void>::CompletedTask();
    }

    [[nodiscard]] static long long UnixSeconds(TimePoint time) {
        return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
    }
};

// One engine on the manual frame and calendar clocks (2024-01-01 00:00:00
// UTC), with the consent and forget-user family scripted on a bound device.
class DeletionTest : public EngineTest {
protected:
    DeletionTest() : gdpr(device) {
        Platform::WallClock::SetCurrent(&clock);
        Platform::Native::NativeLibraries::SetDevice(&device);
    }

    static constexpr std::chrono::sys_days Start = std::chrono::sys_days{std::chrono::year{2024} / 1 / 1};

    Platform::ManualWallClock clock;
    Platform::Native::ScriptedNativeDevice device;
    Platform::Native::FakeZrGdpr gdpr;
    RecordingAccountDeletionImplementation game;
};

}  // namespace CorvaTest
