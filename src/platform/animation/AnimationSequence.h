#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/util/EventSource.h"

namespace Platform {

// A scripted sequence of timed steps (an interface animation made in the
// scene): Play starts it from step 0, every step begins when the one before
// has run its duration, on the scaled engine clock in Update. Complete jumps
// to the end within the call (the steps not yet begun begin, in order).
// OnStepBegin is raised with the step's index as each step begins, OnFinished
// once after the last step. Main thread only.
class AnimationSequence : public Component {
public:
    // The steps' durations in seconds; set in the scene.
    std::vector<float> stepDurations;

    EventSource<int> OnStepBegin;
    EventSource<> OnFinished;

    // Starts from step 0; a running play is abandoned (not finished).
    void Play();
    // Runs the rest of the running play at once; nothing when not playing.
    void Complete();
    // Stops without finishing.
    void Stop() noexcept { playing_ = false; }

    [[nodiscard]] bool IsPlaying() const noexcept { return playing_; }
    [[nodiscard]] int PlayCount() const noexcept { return playCount_; }
    [[nodiscard]] int CompleteCount() const noexcept { return completeCount_; }

protected:
    void Update() override;

private:
    void BeginStep(int step);
    void Finish();

    bool playing_ = false;
    int step_ = -1;
    float elapsed_ = 0;
    int playCount_ = 0;
    int completeCount_ = 0;
};

}  // namespace Platform
