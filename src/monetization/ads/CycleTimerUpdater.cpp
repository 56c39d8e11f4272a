#include "monetization/ads/CycleTimerUpdater.h"

#include <utility>

#include "core/runtime/RoutineRunner.h"
#include "platform/engine/Time.h"
#include "platform/routines/Enumerator.h"

namespace Orvex::ZQAdsImplementation {

using Framework::Routines::RoutineRunner;

namespace {

// The routine holds the state and the callback itself, and the updater's
// generation weakly: a cancelled or replaced count-down, or one whose
// updater is gone, ends without calling back.
Platform::Enumerator CountDown(std::shared_ptr<ProgressiveAdsState> state, std::function<void()> callback,
                               std::weak_ptr<int> generation, int startedAt,
                               void (*lower)(ProgressiveAdsState&, double)) {
    while (true) {
        {
            std::shared_ptr<int> current = generation.lock();
            if (!current || *current != startedAt) co_return;
        }
        if (state->RemainingCycleDuration() <= 0) {
            if (callback) callback();
            co_return;
        }
        co_yield Platform::WaitForNextFrame{};
        lower(*state, static_cast<double>(Platform::Time::DeltaTime()));
    }
}

}  // namespace

CycleTimerUpdater::~CycleTimerUpdater() { Cancel(); }

bool CycleTimerUpdater::IsCounting() const noexcept {
    return timerUpdaterRoutine_ != nullptr && progressiveAdsState_ != nullptr;
}

bool CycleTimerUpdater::IsDelaying() const noexcept {
    return timerUpdaterRoutine_ != nullptr && progressiveAdsState_ == nullptr;
}

void CycleTimerUpdater::StartTimerUpdate(std::shared_ptr<ProgressiveAdsState> state,
                                         std::function<void()> callback) {
    std::shared_ptr<ProgressiveAdsState> counted = state;
    Start(std::move(state), std::move(counted), std::move(callback));
}

void CycleTimerUpdater::StartDelay(double seconds, std::function<void()> callback) {
    // A state of its own that nobody else sees carries the time left.
    Start(std::make_shared<ProgressiveAdsState>(0, 0, seconds, seconds, false), nullptr, std::move(callback));
}

void CycleTimerUpdater::Start(std::shared_ptr<ProgressiveAdsState> state,
                              std::shared_ptr<ProgressiveAdsState> counted, std::function<void()> callback) {
    Cancel();
    progressiveAdsState_ = std::move(counted);
    onTimerFinishedCallback_ = std::move(callback);
    const int startedAt = ++*generation_;
    std::weak_ptr<int> generation = generation_;
    // A count-down that ends by itself closes its generation and clears the
    // updater before calling back, so the callback may start a new one.
    auto finished = [generation, startedAt, this]() {
        std::shared_ptr<int> current = generation.lock();
        if (!current || *current != startedAt) return;
        ++*current;
        timerUpdaterRoutine_.reset();
        progressiveAdsState_.reset();
        std::function<void()> done = std::exchange(onTimerFinishedCallback_, nullptr);
        if (done) done();
    };
    // The lowering runs here, where the state's setter may be reached.
    std::shared_ptr<Framework::Routines::Routine> routine = RoutineRunner::StartRoutine(
        CountDown(std::move(state), std::move(finished), generation, startedAt,
                  [](ProgressiveAdsState& counted, double seconds) {
                      counted.SetRemainingCycleDuration(counted.RemainingCycleDuration() - seconds);
                  }));
    // A count-down that ended inside the call has already cleared itself.
    if (*generation_ == startedAt) timerUpdaterRoutine_ = std::move(routine);
}

void CycleTimerUpdater::Cancel() {
    ++*generation_;
    if (timerUpdaterRoutine_) RoutineRunner::StopAndClear(timerUpdaterRoutine_);
    timerUpdaterRoutine_.reset();
    progressiveAdsState_.reset();
    onTimerFinishedCallback_ = nullptr;
}

}  // namespace Orvex::ZQAdsImplementation
