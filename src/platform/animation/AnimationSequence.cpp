/*
 * Steps through a list of durations, raising an event as each step begins and one at the end.
 * Handlers may call Play or Stop from inside an event, so the loops recheck the state after each
 * one.
 */
#include "platform/animation/AnimationSequence.h"

#include "platform/engine/Time.h"

namespace Platform {

void AnimationSequence::Play() {
    playing_ = true;
    ++playCount_;
    elapsed_ = 0;
    step_ = -1;
    if (stepDurations.empty()) {
        Finish();
        return;
    }
    BeginStep(0);
}

void AnimationSequence::Complete() {
    if (!playing_) return;
    ++completeCount_;
    // A changed play count means a handler restarted the sequence; the new play must not be rushed
    // through.
    const int playAtStart = playCount_;
    while (playing_ && playCount_ == playAtStart && step_ + 1 < static_cast<int>(stepDurations.size()))
        BeginStep(step_ + 1);
    if (playing_ && playCount_ == playAtStart) Finish();
}

void AnimationSequence::Update() {
    if (!playing_) return;
    elapsed_ += Time::DeltaTime();
    const int playAtStart = playCount_;
    while (playing_ && playCount_ == playAtStart &&
           elapsed_ >= stepDurations[static_cast<std::size_t>(step_)]) {
        // The remainder carries over: with steps of 0.5 s, 0.6 s elapsed begins step 1 with 0.1 s
        // already run.
        elapsed_ -= stepDurations[static_cast<std::size_t>(step_)];
        if (step_ + 1 < static_cast<int>(stepDurations.size())) {
            BeginStep(step_ + 1);
        } else {
            Finish();
        }
    }
}

void AnimationSequence::BeginStep(int step) {
    step_ = step;
    OnStepBegin.Raise(step);
}

void AnimationSequence::Finish() {
    playing_ = false;
    OnFinished.Raise();
}

}  // namespace Platform
