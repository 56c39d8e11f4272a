#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"

namespace Platform {
class GameObject;
}

namespace Platform::Graphics {

// A particle emitter. Nothing is drawn: it keeps whether it plays, for how
// long its main module runs (duration, looping) and how often it was
// played, stopped and cleared. A non-looping system stops by itself once its
// duration has passed on the scaled clock. Main thread.
class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5;  // seconds of one cycle
        bool loop = false;
        bool playOnAwake = false;
    };
    MainModule main;

    void Play();
    // Stops emitting; `clear` also drops the particles alive.
    void Stop(bool clear = false);
    void Clear() noexcept { ++clearCount_; }
    [[nodiscard]] bool IsPlaying() const noexcept { return playing_; }
    [[nodiscard]] float Time() const noexcept { return time_; }
    [[nodiscard]] int PlayCount() const noexcept { return playCount_; }
    [[nodiscard]] int StopCount() const noexcept { return stopCount_; }
    [[nodiscard]] int ClearCount() const noexcept { return clearCount_; }

protected:
    void Awake() override;
    void Update() override;

private:
    bool playing_ = false;
    float time_ = 0;
    int playCount_ = 0;
    int stopCount_ = 0;
    int clearCount_ = 0;
};

// Keeps its node at a source node's world position plus an offset, each
// frame late, while active; the source is held weakly (a gone source leaves
// the node where it is). Main thread.
class ParentConstraint : public Component {
public:
    bool constraintActive = true;
    Vector3 translationOffset{};

    void SetSource(GameObject* source);
    [[nodiscard]] GameObject* Source() const { return source_.Get(); }

protected:
    void LateUpdate() override;

private:
    Handle<GameObject> source_;
};

// The effects-toolkit player: a list of steps played in order after an
// initial delay. A step is a particle system to play, or a custom step with
// play and stop hooks. PlayAt first moves the player's node. Stop stops every
// step that started (custom steps get their stop hook) and cancels those
// still waiting. Main thread.
class EffectsPlayer : public Component {
public:
    struct Step {
        float delay = 0;  // seconds after the previous step (the first: after the initial delay)
        Handle<ParticleSystem> particles;
        std::function<void()> onPlay;
        std::function<void()> onStop;
    };
    float initialDelay = 0;
    std::vector<Step> steps;

    void Play();
    void PlayAt(const Vector3& worldPosition);
    void Stop();
    [[nodiscard]] bool IsPlaying() const noexcept { return playing_; }
    [[nodiscard]] int PlayCount() const noexcept { return playCount_; }

protected:
    void Update() override;

private:
    void StartStep(Step& step);
    void RunDue();

    bool playing_ = false;
    float elapsed_ = 0;
    std::size_t next_ = 0;
    float nextAt_ = 0;
    int playCount_ = 0;
};

}  // namespace Platform::Graphics
